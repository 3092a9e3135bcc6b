/*
 * Wraps a Cairo image surface of premultiplied pixels and converts them to straight RGBA when they
 * are read or exported. A null surface_ goes with a zero width and height, and the pixel methods
 * test for it first. Code that touches the pixel memory directly flushes the surface beforehand,
 * so that pending drawing has landed, and clear, which writes there, marks it dirty afterwards so
 * that Cairo drops anything it had cached.
 */
#include "engine/render/Canvas.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"

namespace stage {

namespace {

// One premultiplied native-endian ARGB word to straight RGBA bytes.
void unpremultiply(std::uint32_t argb, unsigned char* out) {
    unsigned a = argb >> 24;
    unsigned r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    // Alpha 0 would divide by zero and 255 changes nothing, so both skip the division. Adding a /
    // 2 rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    // A channel larger than its alpha comes out above 255, for example 120 at alpha 100 gives 306,
    // and would wrap in a byte without this limit.
    out[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
    out[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
    out[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
    out[3] = static_cast<unsigned char>(a);
}

}  // namespace

Canvas::~Canvas() { destroy(); }

// The source is left empty, so its destructor releases nothing and the surface has one owner.
Canvas::Canvas(Canvas&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test, assigning a canvas to itself would destroy the surface it is about to
    // take.
    if (this != &other) {
        destroy();
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Canvas::destroy() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
}

bool Canvas::resize(int width, int height) {
    // An unchanged size keeps the surface together with its pixels; call clear to wipe them.
    if (surface_ && width == width_ && height == height_) return true;
    destroy();
    // The sides are checked before the product, so only positive, bounded numbers reach the
    // multiplication, which is done in size_t.
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        std::size_t(width) * std::size_t(height) > Image::kMaxPixels)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of the returned surface, not through a null
    // pointer, and that surface is still released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    surface_ = s;
    width_ = width;
    height_ = height;
    return true;
}

void Canvas::clear(const Color4B& color) {
    if (!surface_) return;
    cairo_surface_flush(surface_);
    unsigned a = color.a;
    // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. At alpha 0
    // every channel becomes 0, so any fully transparent colour takes the memset path below.
    auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
    std::uint32_t word = (a << 24) | (pm(color.r) << 16) | (pm(color.g) << 8) | pm(color.b);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    if (word == 0) {
        std::memset(data, 0, std::size_t(stride) * height_);
    } else {
        auto* first = reinterpret_cast<std::uint32_t*>(data);
        // Fills the top row word by word, then copies it to the others, stepping by the stride
        // because Cairo decides the row length.
        for (int x = 0; x < width_; ++x) first[x] = word;
        for (int y = 1; y < height_; ++y) std::memcpy(data + std::size_t(y) * stride, data, std::size_t(width_) * 4);
    }
    cairo_surface_mark_dirty(surface_);
}

const unsigned char* Canvas::getData() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    // The memory belongs to the surface: the pointer dies when the canvas is destroyed or resized
    // to another size.
    return cairo_image_surface_get_data(surface_);
}

int Canvas::getStride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

Color4B Canvas::getPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B();
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + std::size_t(y) * cairo_image_surface_get_stride(surface_);
    std::uint32_t word;
    std::memcpy(&word, row + std::size_t(x) * 4, 4);
    unsigned char rgba[4];
    unpremultiply(word, rgba);
    return Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

Image Canvas::toImage() const {
    Image image;
    if (!surface_) return image;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> rgba(std::size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Source rows are a stride apart, while the output rows are packed at width * 4 bytes.
        const unsigned char* row = data + std::size_t(y) * stride;
        unsigned char* out = rgba.data() + std::size_t(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + std::size_t(x) * 4, 4);
            unpremultiply(word, out + std::size_t(x) * 4);
        }
    }
    // Handed over, not copied: a screenshot holds one picture of the frame, not two.
    image.initWithRawData(std::move(rgba), width_, height_);
    return image;
}

bool Canvas::saveToPNG(const std::string& path) const {
    if (!surface_) return false;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    auto word = [&](int x, int y) {
        std::uint32_t w;
        std::memcpy(&w, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
        return w;
    };
    // The scan stops at the first pixel whose alpha is below 255; the result tells the encoder
    // whether the whole picture is opaque.
    bool opaque = true;
    for (int y = 0; y < height_ && opaque; ++y)
        for (int x = 0; x < width_ && opaque; ++x) opaque = (word(x, y) >> 24) == 0xff;
    // Row by row from the surface: a screenshot never holds a second picture of the frame.
    const Image::RowSource row = [&](int y, unsigned char* rgba) {
        for (int x = 0; x < width_; ++x) unpremultiply(word(x, y), rgba + std::size_t(x) * 4);
    };
    std::vector<unsigned char> bytes;
    // The file is written only after the whole picture has been encoded, so a failed encoding
    // leaves the path untouched.
    return Image::encodePNGRows(width_, height_, opaque, row, bytes) &&
           FileUtils::getInstance().writeFileAtomically(path, bytes);
}

}  // namespace stage
