/*
 * Turns an RGB picture with optional alpha into PNG, JPEG or GIF bytes held in a string. encode()
 * picks the format's method, which checks the buffer sizes, prepares the pixels as its library
 * wants them and collects the output in memory. libpng and libjpeg report errors by a long jump,
 * so their calls sit in separate write functions that turn the jump into false. On failure the
 * output string is left empty.
 */
#include "service/PictureEncoder.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// There is nothing to flush in a string, but the function is needed: given a null pointer, libpng
// would install its own flush, which treats the target as a FILE.
void flushPng(png_structp) {}

// libpng reports errors by a long jump back into the encoder; nothing with a destructor
// lives between the jump's two ends.
bool writePng(png_structp png, png_infop info, const RgbPicture& picture, const std::vector<const unsigned char*>& rows,
              std::string* out) {
    // setjmp returns 0 on the direct call and non-zero when libpng jumps back here after an error.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendPng, flushPng);
    const bool alpha = !picture.alpha.empty();
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y)
        png_write_row(png, const_cast<png_bytep>(rows[y]));
    png_write_end(png, nullptr);
    return true;
}

// `manager` has to stay the first member: libjpeg knows only its address, and the handlers cast
// that back to the whole struct.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error handler must not return to
// libjpeg, hence the jump.
void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }
void quietJpeg(j_common_ptr) {}

bool writeJpeg(jpeg_compress_struct* info, const RgbPicture& picture, unsigned char** buffer, unsigned long* size) {
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    if (setjmp(failure->jump)) return false;
    jpeg_mem_dest(info, buffer, size);
    info->image_width = static_cast<JDIMENSION>(picture.width);
    info->image_height = static_cast<JDIMENSION>(picture.height);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above, and they include a quality of their own,
    // so the quality call has to follow.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 85, TRUE);
    jpeg_start_compress(info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    while (info->next_scanline < info->image_height) {
        // next_scanline is advanced by the write call below. With a width of 208 a row has 624
        // bytes, so row 2 starts at byte 1248.
        JSAMPROW row = const_cast<JSAMPROW>(picture.rgb.data() + rowBytes * info->next_scanline);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

// giflib takes any count other than `length` as a write error.
int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A 2 by 3 picture needs 18 colour bytes and either no alpha or 6 alpha bytes. The encoders index
// their buffers without further checks, so each calls this first.
bool validSize(const RgbPicture& p) {
    const std::size_t pixels = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    return p.width > 0 && p.height > 0 && p.rgb.size() == pixels * 3 && (p.alpha.empty() || p.alpha.size() == pixels);
}

// Rows for libpng: the colours as they are, or interleaved with the alpha.
std::vector<unsigned char> pngPixels(const RgbPicture& p) {
    if (p.alpha.empty()) return p.rgb;
    std::vector<unsigned char> out(p.alpha.size() * 4);
    // Pixel 2, for example, takes colour bytes 6 to 8 and alpha byte 2 and fills bytes 8 to 11.
    for (std::size_t i = 0; i < p.alpha.size(); ++i) {
        out[i * 4] = p.rgb[i * 3];
        out[i * 4 + 1] = p.rgb[i * 3 + 1];
        out[i * 4 + 2] = p.rgb[i * 3 + 2];
        out[i * 4 + 3] = p.alpha[i];
    }
    return out;
}

}  // namespace

bool PictureEncoder::encode(const RgbPicture& picture, ImageEntry::Format format, std::string& out) {
    switch (format) {
        case ImageEntry::Format::Jpeg: return jpeg(picture, out);
        case ImageEntry::Format::Gif: return gif(picture, out);
        case ImageEntry::Format::Png: break;
    }
    return png(picture, out);
}

// Uses the same choice as encode(), PNG being the fallback in both; a new format has to be added
// to the two together.
const char* PictureEncoder::contentType(ImageEntry::Format format) {
    switch (format) {
        case ImageEntry::Format::Jpeg: return "image/jpeg";
        case ImageEntry::Format::Gif: return "image/gif";
        case ImageEntry::Format::Png: break;
    }
    return "image/png";
}

bool PictureEncoder::png(const RgbPicture& picture, std::string& out) {
    out.clear();
    if (!validSize(picture)) return false;
    // The null handlers leave libpng's own in place, whose error handler ends in the long jump
    // that writePng() catches.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Made before the long jump's target, so that nothing with a destructor lies between.
    const std::vector<unsigned char> pixels = pngPixels(picture);
    const std::size_t rowBytes = pixels.size() / static_cast<std::size_t>(picture.height);
    std::vector<const unsigned char*> rows(static_cast<std::size_t>(picture.height));
    // The rows point into `pixels`, which therefore must stay alive and unchanged until writePng()
    // returns.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * rowBytes;
    const bool ok = info && writePng(png, info, picture, rows, &out);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) out.clear();
    return ok;
}

// JPEG has no transparency: the alpha is ignored, and clear pixels show whatever colour is stored
// for them.
bool PictureEncoder::jpeg(const RgbPicture& picture, std::string& out) {
    out.clear();
    if (!validSize(picture)) return false;
    jpeg_compress_struct info{};
    JpegFailure failure{};
    // jpeg_std_error fills in every default handler, so the two replacements must come after it.
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = onJpegError;
    failure.manager.output_message = quietJpeg;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = writeJpeg(&info, picture, &buffer, &size);
    // libjpeg sets the final buffer and size when compression finishes, so they are read only on
    // success, and copied before the buffer is freed.
    if (ok) out.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return ok;
}

bool PictureEncoder::gif(const RgbPicture& picture, std::string& out) {
    out.clear();
    if (!validSize(picture)) return false;
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // GifQuantizeBuffer wants the three colours in separate planes and writes one palette index
    // per pixel to `indexed`.
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexed(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        red[i] = picture.rgb[i * 3];
        green[i] = picture.rgb[i * 3 + 1];
        blue[i] = picture.rgb[i * 3 + 2];
    }
    // A see-through picture keeps the last palette entry for its clear pixels.
    const bool clear = !picture.alpha.empty();
    // With alpha the colours take at most indices 0 to 127, so no visible pixel can end up with
    // the clear index 255.
    int colours = clear ? 128 : 256;
    GifColorType palette[256] = {};
    if (GifQuantizeBuffer(static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), &colours,
                          red.data(), green.data(), blue.data(), indexed.data(), palette) == GIF_ERROR)
        return false;
    constexpr int kClearIndex = 255;
    if (clear) {
        // A GIF pixel is either clear or opaque, so the alpha is cut at the middle: 127 becomes
        // clear, 128 stays visible.
        for (std::size_t i = 0; i < pixels; ++i)
            if (picture.alpha[i] < 128) indexed[i] = kClearIndex;
    }
    // The size must be a power of two, or giflib returns null; unused palette entries are black
    // from the zero initialisation.
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, palette));
    if (!map) return false;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, kClearIndex};
    GifByteType controlBytes[4] = {};
    // A length of 0 stands for an opaque picture and makes the chain below leave out the
    // transparency extension.
    const std::size_t controlLength = clear ? EGifGCBToExtension(&control, controlBytes) : 0;

    int error = 0;
    GifFileType* file = EGifOpen(&out, appendGif, &error);
    if (!file) return false;
    // The graphics control extension belongs to GIF89a, so the newer version is requested before
    // the header is written.
    EGifSetGifVersion(file, true);
    // The order is that of the file: the transparency extension applies to the image that follows
    // it. The chain stops at the first failure, and the image uses the screen's colour map as it
    // has none of its own.
    bool ok = EGifPutScreenDesc(file, picture.width, picture.height, 8, 0, map.get()) == GIF_OK &&
              (controlLength == 0 || EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlLength),
                                                      controlBytes) == GIF_OK) &&
              EGifPutImageDesc(file, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < picture.height; ++y)
        ok = EGifPutLine(file, indexed.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                         picture.width) == GIF_OK;
    // Closing writes the trailer and frees the file whatever happened before.
    ok = EGifCloseFile(file, &error) == GIF_OK && ok;
    if (!ok) out.clear();
    return ok;
}
