/*
 * Turns a texture's straight RGBA bytes into premultiplied cairo surfaces and derives further ones
 * from them. sharedOf() converts on first use, stores the entry in the texture and lets the raw
 * pixels go; later calls return that entry. tinted() colours the base surface, reduced() halves
 * the result level by level, and findScaled(), keepScaled() and dropScaled() manage copies made by
 * the caller. The entry owns all these surfaces, so callers must not destroy what they get.
 */
#include "engine/render/TextureSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/io/Texture2D.h"

namespace stage {

namespace {

cairo_surface_t* newSurface(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Scales a channel by f/255, rounded to nearest: mul(200, 128) is 25727 / 255 = 100. A factor of
// 255 returns c unchanged.
inline std::uint32_t mul(std::uint32_t c, std::uint32_t f) { return (c * f + 127) / 255; }

}  // namespace

// The plain pointer keeps nothing alive; it is good only while the texture's cache or another
// owner holds the entry.
TextureSurface* TextureSurface::of(Texture2D* texture, unsigned* converted) {
    return sharedOf(texture, converted).get();
}

std::shared_ptr<TextureSurface> TextureSurface::sharedOf(Texture2D* texture, unsigned* converted) {
    if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) return nullptr;
    // The cast checks nothing, so the texture's cache slot must hold only what is stored below.
    if (auto cached = texture->getRendererCache()) return std::static_pointer_cast<TextureSurface>(cached);
    // A picture let go while nobody showed it is decoded again from its file.
    if (texture->getPixels().empty() && !texture->reload()) return nullptr;

    // Converted where they lie: a picture is never held straight and premultiplied at once.
    std::shared_ptr<TextureSurface> entry = inPlace(texture->pixelsToConvert(), texture->getWidth(), texture->getHeight());
    if (!entry) return nullptr;
    texture->setRendererCache(entry);
    // The premultiplied surface is all that drawing needs from now on.
    texture->discardPixels();
    // Only real conversions count; a cached entry has returned before this.
    if (converted) ++*converted;
    return entry;
}

std::shared_ptr<TextureSurface> TextureSurface::fromPixels(const unsigned char* rgba, int w, int h) {
    if (!rgba || w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t allAlpha = 255;
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = rgba + std::size_t(y) * w * 4;
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x, in += 4) {
            std::uint32_t a = in[3];
            // The AND stays 255 only if every pixel is opaque; a single alpha of 254 clears a bit
            // for good.
            allAlpha &= a;
            // ARGB32 is a native-endian word with alpha on top: RGBA (200, 100, 50, 128) becomes
            // 0x80643219.
            out[x] = (a << 24) | (mul(in[0], a) << 16) | (mul(in[1], a) << 8) | mul(in[2], a);
        }
    }
    cairo_surface_mark_dirty(s);
    return std::shared_ptr<TextureSurface>(new TextureSurface(s, allAlpha == 255));
}

// Converts inside the caller's own buffer and takes it over. When it returns null the bytes are
// still in rgba, unconverted.
std::shared_ptr<TextureSurface> TextureSurface::inPlace(std::vector<unsigned char>& rgba, int w, int h) {
    const int stride = w * 4;
    // The bytes can serve as a cairo surface only if they are tightly packed with exactly the
    // stride cairo expects.
    if (w <= 0 || h <= 0 || rgba.size() != std::size_t(stride) * h ||
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != stride)
        return nullptr;
    std::vector<unsigned char> pixels = std::move(rgba);
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        rgba = std::move(pixels);
        return nullptr;
    }
    std::uint32_t allAlpha = 255;
    unsigned char* p = pixels.data();
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i, p += 4) {
        const std::uint32_t a = p[3];
        allAlpha &= a;
        const std::uint32_t word = (a << 24) | (mul(p[0], a) << 16) | (mul(p[1], a) << 8) | mul(p[2], a);
        // All four bytes were read before this overwrites them; memcpy avoids assuming that the
        // byte buffer is aligned for words.
        std::memcpy(p, &word, 4);
    }
    cairo_surface_mark_dirty(s);
    std::shared_ptr<TextureSurface> entry(new TextureSurface(s, allAlpha == 255));
    // Cairo only borrows the memory. Moving a vector keeps its heap block, so the surface's data
    // pointer stays valid as long as pixels_ is not resized.
    entry->pixels_ = std::move(pixels);
    return entry;
}

cairo_surface_t* TextureSurface::findScaled(const ScaledKey& key) const {
    auto it = scaled_.find(key);
    return it == scaled_.end() ? nullptr : it->second;
}

void TextureSurface::keepScaled(const ScaledKey& key, cairo_surface_t* copy) {
    // Destroys a copy already kept under this key, which would otherwise leak when the entry is
    // overwritten.
    dropScaled(key);
    scaled_[key] = copy;
}

void TextureSurface::dropScaled(const ScaledKey& key) {
    auto it = scaled_.find(key);
    if (it == scaled_.end()) return;
    cairo_surface_destroy(it->second);
    scaled_.erase(it);
}

// Builds level n from level n - 1 and keeps each step, so no single pass shrinks by much more than
// two. A 100x30 picture is 50x15 at level 1 and 25x8 at level 2.
cairo_surface_t* TextureSurface::reduced(const Color3B& tint, int level) {
    if (level <= 0) return tinted(tint);
    const auto key = std::make_pair((unsigned(tint.r) << 16) | (unsigned(tint.g) << 8) | tint.b, level);
    auto it = reduced_.find(key);
    if (it != reduced_.end()) return it->second;
    cairo_surface_t* from = reduced(tint, level - 1);
    if (!from) return nullptr;
    const int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
    const int hw = std::max(1, (w + 1) / 2), hh = std::max(1, (h + 1) / 2);
    cairo_surface_t* half = newSurface(hw, hh);
    if (!half) return nullptr;
    cairo_t* cr = cairo_create(half);
    // The ratio comes from the rounded sizes: a height of 15 goes to 8 at 8/15, so the whole
    // picture exactly fills the half.
    cairo_scale(cr, double(hw) / w, double(hh) / h);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(half);
    reduced_[key] = half;
    return half;
}

// The surfaces are destroyed in the body, before the members, so pixels_ outlives the surface that
// draws from it.
TextureSurface::~TextureSurface() {
    for (auto& entry : reduced_) cairo_surface_destroy(entry.second);
    for (auto& entry : scaled_) cairo_surface_destroy(entry.second);
    if (tinted_) cairo_surface_destroy(tinted_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Keeps one tinted surface and recolours it in place when the tint changes, so a surface returned
// for one tint must be used before another is asked for.
cairo_surface_t* TextureSurface::tinted(const Color3B& tint) {
    if (tint == Color3B::white()) return surface_;
    if (tinted_ && tint == tint_) return tinted_;
    const int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* s = tinted_;
    if (!s) s = newSurface(w, h);
    // Without memory for the tinted copy the picture appears untinted rather than not at all.
    if (!s) return surface_;
    cairo_surface_flush(surface_);
    cairo_surface_flush(s);
    const unsigned char* src = cairo_image_surface_get_data(surface_);
    unsigned char* dst = cairo_image_surface_get_data(s);
    // Both surfaces have the same width and format, so one stride serves for both.
    const int stride = cairo_image_surface_get_stride(s);
    // Premultiplied channels stay premultiplied when scaled by a factor below one.
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * stride);
        auto* out = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = in[x];
            // Alpha is kept and each colour is scaled by its tint: red 100 under tint red 128
            // becomes 50.
            out[x] = (p & 0xff000000u) | (mul((p >> 16) & 0xff, tint.r) << 16) | (mul((p >> 8) & 0xff, tint.g) << 8) |
                     mul(p & 0xff, tint.b);
        }
    }
    // The pixels were written behind cairo's back, so it must be told before it draws from them
    // again.
    cairo_surface_mark_dirty(s);
    tinted_ = s;
    tint_ = tint;
    return tinted_;
}

}  // namespace stage
