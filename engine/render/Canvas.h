#pragma once
// A picture the renderer draws into: width x height pixels, 8 bits a channel.
//
// Held as a premultiplied drawing surface so drawing needs no conversion; pixels are
// turned into straight RGBA (rows from the top down) only when read or exported.
// Move-only; owns its surface.

#include <string>

#include "engine/base/Color.h"
#include "engine/io/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height) { resize(width, height); }
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Makes the canvas width x height, cleared to transparent black when the size changes;
    // a size of zero (or beyond Image's limits) leaves an empty canvas and returns false.
    bool resize(int width, int height);
    bool isValid() const { return surface_ != nullptr; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    void clear(const Color4B& color);
    // Straight RGBA of one pixel, origin top-left; transparent black outside the canvas.
    Color4B getPixel(int x, int y) const;
    // The whole canvas as straight RGBA; empty for an empty canvas.
    Image toImage() const;
    bool saveToPNG(const std::string& path) const;

    // The pixels as drawn: premultiplied 32-bit ARGB words in native byte order (B, G, R,
    // A bytes on little-endian machines; SDL's ARGB8888), `getStride()` bytes a row, rows
    // from the top down. Null for an empty canvas. For hosts that show the frame.
    const unsigned char* getData() const;
    int getStride() const;

    // The drawing surface, for the renderer.
    cairo_surface_t* getSurface() const { return surface_; }

private:
    void destroy();

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace stage
