#pragma once
// The drawing surface of a texture: its straight RGBA pixels converted once into a
// premultiplied surface, kept in the texture's renderer-cache slot (the texture drops it
// whenever its pixels change). One tinted copy, for the last tint asked, is kept beside it.

#include <cairo.h>

#include "engine/base/Color.h"

namespace stage {

class Texture2D;

class TextureSurface {
public:
    // The surface of `texture`, made on first use; null for an empty texture. `converted`
    // is incremented when a conversion happened.
    static TextureSurface* of(Texture2D* texture, unsigned* converted = nullptr);

    ~TextureSurface();
    TextureSurface(const TextureSurface&) = delete;
    TextureSurface& operator=(const TextureSurface&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    // The pixels multiplied by `tint`; the plain surface for white.
    cairo_surface_t* tinted(const Color3B& tint);

private:
    explicit TextureSurface(cairo_surface_t* surface) : surface_(surface) {}

    cairo_surface_t* surface_ = nullptr;
    cairo_surface_t* tinted_ = nullptr;
    Color3B tint_;
};

}  // namespace stage
