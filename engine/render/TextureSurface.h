#pragma once
// The drawing surface of a texture: its straight RGBA pixels premultiplied once, where
// they lie, into a surface kept in the texture's renderer-cache slot (the texture drops
// it whenever its pixels change, and the texture cache when nobody shows a large
// picture any more; a texture with neither decodes its file again). One tinted copy, for
// the last tint asked, is kept beside it, and the shrunk copies that a
// ScaledPictureCache made of it.

#include <cairo.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stage {

class Texture2D;

class TextureSurface {
public:
    // The surface of `texture`, made on first use; null for an empty texture. `converted`
    // is incremented when a conversion happened.
    static TextureSurface* of(Texture2D* texture, unsigned* converted = nullptr);
    // The same, shared: a holder of the result can tell when the texture has let it go.
    static std::shared_ptr<TextureSurface> sharedOf(Texture2D* texture, unsigned* converted = nullptr);
    // The surface of straight RGBA pixels (w x h, rows top down), not yet given to any
    // texture; null when they do not fit. Touches nothing shared, so a worker thread may
    // make it and the main thread hand it to a texture (Texture2D::adoptRendererCache).
    static std::shared_ptr<TextureSurface> fromPixels(const unsigned char* rgba, int w, int h);

    ~TextureSurface();
    TextureSurface(const TextureSurface&) = delete;
    TextureSurface& operator=(const TextureSurface&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    // The pixels multiplied by `tint`; the plain surface for white.
    cairo_surface_t* tinted(const Color3B& tint);
    // The tinted surface halved `level` times (1: half the width and height), each half
    // resampled from the one before with the good filter; made once and kept. A picture
    // drawn far smaller than it is samples this with the cheap filter and looks the same.
    cairo_surface_t* reduced(const Color3B& tint, int level);
    // Every pixel is fully opaque: the picture may replace what lies under it.
    bool isOpaque() const { return opaque_; }

    // A shrunk copy of part of the (tinted) surface as it lands on the canvas: drawn with
    // scale (scaleX, scaleY) and its corner `phase` pixels past the pixel grid.
    struct ScaledKey {
        Color3B tint;
        Rect source;
        float scaleX = 0, scaleY = 0;
        Point phase;
        bool operator<(const ScaledKey& o) const {
            return std::make_tuple(tint.r, tint.g, tint.b, source.origin.x, source.origin.y, source.size.width,
                                   source.size.height, scaleX, scaleY, phase.x, phase.y) <
                   std::make_tuple(o.tint.r, o.tint.g, o.tint.b, o.source.origin.x, o.source.origin.y,
                                   o.source.size.width, o.source.size.height, o.scaleX, o.scaleY, o.phase.x,
                                   o.phase.y);
        }
    };
    cairo_surface_t* findScaled(const ScaledKey& key) const;
    // Takes over `copy`'s reference.
    void keepScaled(const ScaledKey& key, cairo_surface_t* copy);
    void dropScaled(const ScaledKey& key);

private:
    TextureSurface(cairo_surface_t* surface, bool opaque) : surface_(surface), opaque_(opaque) {}

    // The surface of straight RGBA pixels (w x h) premultiplied where they lie; the
    // pixels are taken over. Null (and `rgba` untouched) when they do not fit.
    static std::shared_ptr<TextureSurface> inPlace(std::vector<unsigned char>& rgba, int w, int h);

    cairo_surface_t* surface_ = nullptr;
    // The memory of surface_ when it was converted in place; freed after it.
    std::vector<unsigned char> pixels_;
    bool opaque_ = false;
    std::map<ScaledKey, cairo_surface_t*> scaled_;
    // Halved copies by (tint as 0xRRGGBB, level).
    std::map<std::pair<unsigned, int>, cairo_surface_t*> reduced_;
    cairo_surface_t* tinted_ = nullptr;
    Color3B tint_;
};

}  // namespace stage
