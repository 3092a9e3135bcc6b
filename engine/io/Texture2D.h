#pragma once
// A picture held for drawing: RGBA, 8 bits a channel, straight alpha, rows from the top
// down. One pixel is one point.
//
// Textures are shared: the texture cache owns the ones it made, and sprites and sprite
// frames retain the ones they show.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

class Image;

class Texture2D : public Ref {
public:
    // Autoreleased; null for an empty image.
    static Texture2D* createWithImage(const Image& image, const std::string& path = "");
    // The same, taking the image's pixels over instead of copying them (the image is
    // left empty), so that a decoded picture is never held twice.
    static Texture2D* createWithImage(Image&& image, const std::string& path = "");

    // Takes the image's pixels. `path` is the file it was read from, or "" when the
    // pixels were made in memory (such a texture cannot be reloaded from disk).
    bool initWithImage(const Image& image, const std::string& path = "");
    // A texture of a picture whose renderer copy was made ahead (off the main thread),
    // from the file `path`: it holds only that copy, as a drawn texture does, and
    // reload() reads the file again. Autoreleased; null for an empty size or no copy.
    static Texture2D* createWithRendererCache(int width, int height, bool hasAlpha, std::shared_ptr<void> cache,
                                              const std::string& path);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool hasAlpha() const { return hasAlpha_; }
    // The straight pixels; empty once the renderer has made its own copy (see below), and
    // after the cache let a hidden picture's copy go until reload().
    const std::vector<unsigned char>& getPixels() const { return pixels_; }
    const std::string& getPath() const { return path_; }

    // Decodes the source file again and takes its pixels; false (pixels kept) when the
    // texture has no file or the file no longer decodes.
    bool reload();

    // The renderer keeps its own converted copy of the pixels here (for instance a
    // premultiplied drawing surface), made on first use. It is dropped whenever the
    // pixels change, so a renderer that finds it empty converts again.
    const std::shared_ptr<void>& getRendererCache() const { return rendererCache_; }
    void setRendererCache(std::shared_ptr<void> cache) { rendererCache_ = std::move(cache); }
    // The straight pixels for the renderer to take over (moved out) when it converts
    // them into its copy where they lie; it then sets that copy as its cache.
    std::vector<unsigned char>& pixelsToConvert() { return pixels_; }
    // Frees the straight pixels once the renderer cache holds everything drawing needs,
    // so that a picture is not kept twice. Size and alpha flag stay; reload() brings the
    // pixels back (and drops the renderer's copy).
    void discardPixels();

private:
    Texture2D() = default;
    void takePixels(Image&& image);

    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::string path_;
    std::shared_ptr<void> rendererCache_;
};

}  // namespace stage
