/*
 * Turns PNG, JPEG, TIFF and WebP bytes into 8-bit RGBA with straight alpha, rows from the top
 * without padding, and writes such pixels as PNG. initWithImageData picks a decoder by the leading
 * bytes; the decoder fills a Decoded, which is moved into the image only when all of it succeeded.
 * Each way in checks the dimensions with sizeAllowed before it allocates or copies pixels.
 * Encoding runs the other way: encodePNGRows asks a row source for one RGBA row at a time and
 * collects the PNG in memory.
 */
#include "engine/io/Image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace stage {

// libpng and libjpeg report fatal errors by longjmp. Each decoder below is therefore
// split in two: an outer function that owns every C++ object and the library handle, and
// an inner one that calls setjmp and then works only through plain pointers into that
// state. A longjmp back into the inner function skips no destructor and reads no local
// that changed after setjmp; the outer function cleans up either way.
namespace {

const char* kTag = "Image";

// A decoder's working result. After a failure it may be half filled, and the caller then drops it
// whole.
struct Decoded {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

// The sides are bounded before the product is taken, so the multiplication never sees values
// beyond kMaxSide. Zero on either side is refused.
bool sizeAllowed(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= static_cast<unsigned long>(Image::kMaxSide) &&
           height <= static_cast<unsigned long>(Image::kMaxSide) && width * height <= Image::kMaxPixels;
}

// -- PNG ----------------------------------------------------------------------------------

struct PngReadJob {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
    Decoded* out;
    std::vector<png_bytep>* rows;
};

void pngRead(png_structp png, png_bytep dst, std::size_t n) {
    auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
    // Compared by subtraction, because pos + n could overflow. With size 100 and pos 90, a request
    // for 16 exceeds the 10 left; png_error jumps away and does not return.
    if (n > job->size - job->pos) png_error(png, "truncated");
    std::memcpy(dst, job->data + job->pos, n);
    job->pos += n;
}

// libpng requires that an error handler never returns; the jump lands at the setjmp of the running
// inner function, which returns false. The message is dropped.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

bool pngReadInto(png_structp png, png_infop info, PngReadJob* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, job, pngRead);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Before the transformations and the buffer, since the header alone could claim a huge
    // picture.
    if (!sizeAllowed(width, height)) return false;
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    // A tRNS chunk gives transparency to pictures without an alpha channel: per palette entry, or
    // one colour for grey and RGB.
    bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    bool alphaChannel = (colorType & PNG_COLOR_MASK_ALPHA) != 0;

    // From here to the filler, the layouts are brought to four bytes per pixel. An opaque 8-bit
    // grey pixel of 100 comes out as 100, 100, 100, 255; a palette entry with tRNS gets its alpha
    // from the chunk.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!alphaChannel && !transparentColour) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Asks libpng to merge the passes of an interlaced file into full rows; it must be set before
    // png_read_update_info.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would overrun its
    // neighbour.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) return false;

    job->out->pixels.resize(std::size_t(width) * height * 4);
    job->rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*job->rows)[y] = job->out->pixels.data() + std::size_t(y) * width * 4;
    png_read_image(png, job->rows->data());
    // Reading up to IEND tells a complete file from one cut after its pixel data.
    png_read_end(png, nullptr);
    job->out->width = static_cast<int>(width);
    job->out->height = static_cast<int>(height);
    // True when the file can carry transparency, even if each pixel turns out opaque.
    job->out->hasAlpha = alphaChannel || transparentColour;
    return true;
}

bool decodePng(const unsigned char* data, std::size_t len, Decoded& out) {
    std::vector<png_bytep> rows;
    PngReadJob job{data, len, 0, &out, &rows};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info && pngReadInto(png, info, &job);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

struct PngWriteJob {
    int width, height;
    bool opaque;
    const Image::RowSource* row;
    std::vector<unsigned char>* out;
    std::vector<unsigned char>* buffer;
};

void pngWrite(png_structp png, png_bytep data, std::size_t n) {
    auto* job = static_cast<PngWriteJob*>(png_get_io_ptr(png));
    job->out->insert(job->out->end(), data, data + n);
}

void pngFlush(png_structp) {}

bool pngWriteFrom(png_structp png, png_infop info, PngWriteJob* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, job, pngWrite, pngFlush);
    auto width = static_cast<png_uint_32>(job->width);
    auto height = static_cast<png_uint_32>(job->height);
    png_set_IHDR(png, info, width, height, 8, job->opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // An opaque picture is stored as RGB; libpng drops the fourth byte of each pixel.
    if (job->opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    // Four bytes per pixel even for an opaque picture, because the row source delivers RGBA in
    // either case. One buffer serves each row in turn.
    job->buffer->resize(std::size_t(width) * 4);
    for (png_uint_32 y = 0; y < height; ++y) {
        (*job->row)(int(y), job->buffer->data());
        png_write_row(png, job->buffer->data());
    }
    png_write_end(png, nullptr);
    return true;
}

// -- JPEG ---------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr base;  // first, so that libjpeg's pointer is also ours
    std::jmp_buf jump;
    bool truncated;
};

// libjpeg's standard handler would end the process. The cast back to JpegErrors works because
// `base` is its first member.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::longjmp(errors->jump, 1);
}

// libjpeg pads a cut stream with grey and only warns; such a picture is refused.
void jpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings about damaged data, the others only trace output. Warnings
    // other than the two below let the picture through.
    if (level >= 0) return;
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) errors->truncated = true;
}

// Progressive streams may carry any number of scans; a hostile one would take forever.
void jpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > 500)
        jpegErrorExit(cinfo);
}

struct JpegJob {
    const unsigned char* data;
    std::size_t size;
    Decoded* out;
    JpegErrors errors;
    jpeg_progress_mgr progress;
};

// Adobe writes CMYK inverted; others write it plain.
void cmykToRgba(unsigned char* p, std::size_t pixels, bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        // Afterwards 255 means no ink in either case. Plain 0, 255, 255, 0 becomes 255, 0, 0, 255,
        // and the products below give 255, 0, 0: red.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        p[0] = static_cast<unsigned char>(c * k / 255);
        p[1] = static_cast<unsigned char>(m * k / 255);
        p[2] = static_cast<unsigned char>(y * k / 255);
        p[3] = 255;
    }
}

bool jpegReadInto(jpeg_decompress_struct* cinfo, JpegJob* job) {
    if (setjmp(job->errors.jump)) return false;
    jpeg_create_decompress(cinfo);
    // After jpeg_create_decompress, which zeroes the struct except for the error pointer and
    // client data; set earlier, the monitor would be lost.
    cinfo->progress = &job->progress;
    jpeg_mem_src(cinfo, job->data, static_cast<unsigned long>(job->size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!sizeAllowed(cinfo->image_width, cinfo->image_height)) return false;
    cinfo->mem->max_memory_to_use = 256L * 1024 * 1024;
    // libjpeg turns YCCK into CMYK but neither into RGB, so both leave it as CMYK and cmykToRgba
    // does the rest. Either output has four components, so one stride fits both.
    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
        cinfo->output_components != 4)
        return false;

    std::size_t stride = std::size_t(cinfo->output_width) * 4;
    job->out->pixels.resize(stride * cinfo->output_height);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job->out->pixels.data() + stride * cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    }
    if (cmyk)
        cmykToRgba(job->out->pixels.data(), std::size_t(cinfo->output_width) * cinfo->output_height,
                   cinfo->saw_Adobe_marker);
    jpeg_finish_decompress(cinfo);
    // Checked only after jpeg_finish_decompress, which reads on to the end of the stream and can
    // still find it cut.
    if (job->errors.truncated) return false;
    job->out->width = static_cast<int>(cinfo->output_width);
    job->out->height = static_cast<int>(cinfo->output_height);
    job->out->hasAlpha = false;
    return true;
}

bool decodeJpeg(const unsigned char* data, std::size_t len, Decoded& out) {
    auto job = std::make_unique<JpegJob>();
    job->data = data;
    job->size = len;
    job->out = &out;
    jpeg_std_error(&job->errors.base);
    job->errors.base.error_exit = jpegErrorExit;
    job->errors.base.emit_message = jpegMessage;
    job->errors.base.output_message = [](j_common_ptr) {};
    job->errors.truncated = false;
    job->progress.progress_monitor = jpegProgress;

    auto cinfo = std::make_unique<jpeg_decompress_struct>();
    // With the struct zeroed, jpeg_destroy_decompress finds a null memory manager and does nothing
    // if creation failed before making one.
    std::memset(cinfo.get(), 0, sizeof(jpeg_decompress_struct));
    cinfo->err = &job->errors.base;
    bool ok = jpegReadInto(cinfo.get(), job.get());
    jpeg_destroy_decompress(cinfo.get());
    return ok;
}

// -- TIFF ---------------------------------------------------------------------------------

struct TiffSource {
    const unsigned char* data;
    toff_t size;
    toff_t pos;
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t n) {
    auto* src = static_cast<TiffSource*>(handle);
    // A request past the end gets what is left, or 0; libtiff sees the short count and treats it
    // as a failed read.
    if (n <= 0 || src->pos >= src->size) return 0;
    toff_t count = std::min<toff_t>(static_cast<toff_t>(n), src->size - src->pos);
    std::memcpy(buffer, src->data + src->pos, count);
    src->pos += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* src = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR ? src->pos : whence == SEEK_END ? src->size : 0;
    // Testing offset alone first keeps the sum from wrapping: base and offset are then both at
    // most size. With size 100 and pos 40, SEEK_CUR by 60 lands on the end and is accepted, 61 is
    // refused and pos stays.
    if (offset > src->size || base + offset > src->size) return static_cast<toff_t>(-1);
    src->pos = base + offset;
    return src->pos;
}

int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}
// A nonzero result marks the message as handled, so libtiff does not pass it on to the global
// handlers.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

bool decodeTiff(const unsigned char* data, std::size_t len, Decoded& out) {
    // Declared before the TIFF handle, so it is destroyed after it; libtiff may still use it while
    // closing.
    TiffSource src{data, static_cast<toff_t>(len), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, 256 * 1024 * 1024);
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    // "m": read through the procedures above, never by mapping the caller's bytes.
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("memory", "rm", &src, tiffRead, tiffWrite, tiffSeek,
                                                            tiffClose, tiffSize, tiffMap, tiffUnmap, options));
    TIFFOpenOptionsFree(options);
    if (!tif) return false;

    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        return false;
    if (!sizeAllowed(width, height)) return false;
    char message[1024];
    if (!TIFFRGBAImageOK(tif.get(), message)) return false;

    std::uint16_t extraCount = 0;
    std::uint16_t* extraKinds = nullptr;
    bool alpha = TIFFGetFieldDefaulted(tif.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) && extraCount > 0 &&
                 extraKinds && (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA);

    std::vector<std::uint32_t> raster(std::size_t(width) * height);
    // Top-left orientation gives rows from the top, as in the other decoders, where libtiff's
    // default starts at the bottom. The last argument makes it stop at the first read error
    // instead of going on.
    if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) return false;

    // libtiff hands out premultiplied colour; the engine keeps straight alpha.
    out.pixels.resize(raster.size() * 4);
    unsigned char* p = out.pixels.data();
    for (std::uint32_t abgr : raster) {
        unsigned r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr), a = TIFFGetA(abgr);
        if (a == 0) {
            r = g = b = 0;
        } else if (a < 255) {
            // Divides by alpha, with a / 2 added to round to the nearest. Red 64 at alpha 128
            // gives (16320 + 64) / 128 = 128. The cap matters where colour exceeds alpha: 200 at
            // alpha 100 would give 510.
            r = std::min(255u, (r * 255 + a / 2) / a);
            g = std::min(255u, (g * 255 + a / 2) / a);
            b = std::min(255u, (b * 255 + a / 2) / a);
        }
        p[0] = static_cast<unsigned char>(r);
        p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(b);
        p[3] = static_cast<unsigned char>(a);
        p += 4;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = alpha;
    return true;
}

// -- WebP ---------------------------------------------------------------------------------

bool decodeWebp(const unsigned char* data, std::size_t len, Decoded& out) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, len, &features) != VP8_STATUS_OK) return false;
    if (features.has_animation) return false;
    // Tested while still signed; a negative value would turn into a huge one in the cast.
    if (features.width <= 0 || features.height <= 0) return false;
    auto width = static_cast<unsigned long>(features.width), height = static_cast<unsigned long>(features.height);
    if (!sizeAllowed(width, height)) return false;
    out.pixels.resize(width * height * 4);
    // Decodes straight into the result, which libwebp fills with RGBA that is not premultiplied,
    // so no conversion follows.
    if (!WebPDecodeRGBAInto(data, len, out.pixels.data(), out.pixels.size(), static_cast<int>(width * 4)))
        return false;
    out.width = features.width;
    out.height = features.height;
    out.hasAlpha = features.has_alpha != 0;
    return true;
}

bool startsWith(const unsigned char* data, std::size_t len, const char* magic, std::size_t magicLen) {
    return len >= magicLen && std::memcmp(data, magic, magicLen) == 0;
}

}  // namespace

// -- Image --------------------------------------------------------------------------------

Image::Format Image::detectFormat(const unsigned char* data, std::size_t len) {
    if (!data) return Format::Unknown;
    if (startsWith(data, len, "\x89PNG\r\n\x1a\n", 8)) return Format::Png;
    if (startsWith(data, len, "\xff\xd8\xff", 3)) return Format::Jpeg;
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    if (startsWith(data, len, "II*\0", 4) || startsWith(data, len, "MM\0*", 4) || startsWith(data, len, "II+\0", 4) ||
        startsWith(data, len, "MM\0+", 4))
        return Format::Tiff;
    // Bytes 4 to 7 hold the RIFF chunk's size, which varies, so they are skipped.
    if (len >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return Format::Webp;
    // Recognised so that the log can name it; there is no decoder for it here.
    if (startsWith(data, len, "GIF87a", 6) || startsWith(data, len, "GIF89a", 6)) return Format::Gif;
    return Format::Unknown;
}

const char* Image::formatName(Format format) {
    switch (format) {
        case Format::Png: return "PNG";
        case Format::Jpeg: return "JPEG";
        case Format::Tiff: return "TIFF";
        case Format::Webp: return "WebP";
        case Format::Gif: return "GIF";
        case Format::Unknown: break;
    }
    return "unknown";
}

void Image::clear() {
    pixels_.clear();
    // clear alone keeps the capacity, and a picture's buffer can be large.
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    format_ = Format::Unknown;
    hasAlpha_ = false;
}

std::vector<unsigned char> Image::releaseData() {
    std::vector<unsigned char> pixels = std::move(pixels_);
    // Resets the size and format too, so the image does not claim pixels it gave away.
    clear();
    return pixels;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t len) {
    clear();
    // Stays set when decoding fails, so initWithImageFile can name the format in its warning.
    format_ = detectFormat(data, len);
    Decoded decoded;
    bool ok = false;
    switch (format_) {
        case Format::Png: ok = decodePng(data, len, decoded); break;
        case Format::Jpeg: ok = decodeJpeg(data, len, decoded); break;
        case Format::Tiff: ok = decodeTiff(data, len, decoded); break;
        case Format::Webp: ok = decodeWebp(data, len, decoded); break;
        case Format::Gif:
        case Format::Unknown: break;
    }
    if (!ok) return false;
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
    hasAlpha_ = decoded.hasAlpha;
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance().getFileData(path, bytes)) {
        clear();
        return false;
    }
    if (initWithImageData(bytes.data(), bytes.size())) return true;
    logf(LogLevel::Warn, kTag, "cannot decode %s (%s, %zu bytes)", path.c_str(), formatName(format_), bytes.size());
    return false;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    clear();
    if (!rgba || width <= 0 || height <= 0 || !sizeAllowed(unsigned(width), unsigned(height))) return false;
    pixels_.assign(rgba, rgba + std::size_t(width) * height * 4);
    width_ = width;
    height_ = height;
    // Starts at the first pixel's alpha byte and stops at the first value below 255; hasAlpha_ is
    // false from clear. Here it means real transparency, not just a channel.
    for (std::size_t i = 3; i < pixels_.size() && !hasAlpha_; i += 4) hasAlpha_ = pixels_[i] != 255;
    return true;
}

bool Image::initWithRawData(std::vector<unsigned char>&& rgba, int width, int height) {
    clear();
    // The size must match exactly: 2 x 3 pixels need 24 bytes. On a mismatch the vector is not
    // moved from, so the caller still has its bytes.
    if (width <= 0 || height <= 0 || !sizeAllowed(unsigned(width), unsigned(height)) ||
        rgba.size() != std::size_t(width) * height * 4)
        return false;
    pixels_ = std::move(rgba);
    width_ = width;
    height_ = height;
    for (std::size_t i = 3; i < pixels_.size() && !hasAlpha_; i += 4) hasAlpha_ = pixels_[i] != 255;
    return true;
}

bool Image::encodePNG(std::vector<unsigned char>& out) const {
    out.clear();
    if (!isValid()) return false;
    bool opaque = true;
    // Judged by the pixels, since hasAlpha_ can be true for a file whose alpha is 255 throughout;
    // such a picture is still stored as RGB.
    for (std::size_t i = 3; i < pixels_.size() && opaque; i += 4) opaque = pixels_[i] == 255;
    const std::size_t rowBytes = std::size_t(width_) * 4;
    const RowSource row = [this, rowBytes](int y, unsigned char* rgba) {
        std::memcpy(rgba, pixels_.data() + std::size_t(y) * rowBytes, rowBytes);
    };
    return encodePNGRows(width_, height_, opaque, row, out);
}

bool Image::encodePNGRows(int width, int height, bool opaque, const RowSource& row, std::vector<unsigned char>& out) {
    out.clear();
    if (width <= 0 || height <= 0 || !sizeAllowed(unsigned(width), unsigned(height)) || !row) return false;
    std::vector<unsigned char> buffer;
    PngWriteJob job{width, height, opaque, &row, &out, &buffer};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info && pngWriteFrom(png, info, &job);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Drops the part of a PNG written before the failure.
    if (!ok) out.clear();
    return ok;
}

bool Image::saveToPNG(const std::string& path) const {
    std::vector<unsigned char> bytes;
    // The picture is encoded in full before the file system is touched, so a failed encoding
    // leaves the file at `path` alone.
    return encodePNG(bytes) && FileUtils::getInstance().writeFileAtomically(path, bytes);
}

}  // namespace stage
