/*
 * Builds small images in memory so that decoders can be tested without picture files in the
 * repository. One deterministic pixel pattern is fed to the real libpng, libjpeg, libtiff and
 * libwebp encoders, while the GIF and the PNG with a chosen header are put together byte by byte.
 * Pixels travel as RGBA rows from top to bottom, and width times height of them must be supplied.
 * The PNG encoder also returns the pixels a decoder should produce, because several of its formats
 * drop or replace channels.
 */
#include "unit/engine_io/ImageFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

namespace iotest {

// Red grows from left to right and green from top to bottom, so a flipped or swapped image shows
// up at once; blue is a scattered mix of both. At width 5 the reds are 0, 63, 127, 191 and 255.
std::vector<Rgba> samplePixels(int width, int height, bool withAlpha) {
    std::vector<Rgba> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The max keeps a one-pixel-wide image from dividing by zero; its red is then 0.
            auto r = static_cast<std::uint8_t>(255 * x / std::max(1, width - 1));
            auto g = static_cast<std::uint8_t>(255 * y / std::max(1, height - 1));
            auto b = static_cast<std::uint8_t>((x * 37 + y * 91) % 256);
            // Alpha stays between 40 and 255, so no pixel is fully transparent. At (1, 1) it is 40
            // + 82 = 122.
            auto a = withAlpha ? static_cast<std::uint8_t>(40 + (x * 53 + y * 29) % 216) : std::uint8_t(255);
            out.push_back({r, g, b, a});
        }
    return out;
}

// Keeps the pixel order and writes red, green, blue, alpha with no padding, so a row is width * 4
// bytes.
std::vector<unsigned char> flatten(const std::vector<Rgba>& pixels) {
    std::vector<unsigned char> out;
    for (const auto& p : pixels) out.insert(out.end(), {p.r, p.g, p.b, p.a});
    return out;
}

// -- PNG ----------------------------------------------------------------------------------

namespace {

// libpng hands over its output in pieces, and the io pointer is the vector that writePng
// registered, so each piece goes on the end.
void pngAppend(png_structp png, png_bytep data, std::size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// There is nothing to flush in memory, but the function must be given: with a null one libpng
// would fall back to its own flush, which takes the io pointer for a stdio file.
void pngNoFlush(png_structp) {}

// Fixtures are well formed by construction, so no error handler is set up: should
// libpng ever object, it aborts and the test fails loudly.
std::vector<unsigned char> writePng(int width, int height, int colorType, int bitDepth, bool interlace,
                                    const std::vector<std::vector<unsigned char>>& rows,
                                    const std::vector<png_color>& palette, const std::vector<png_byte>& trns) {
    // Each row must already be packed for the given colour type and bit depth, because libpng
    // reads the bytes as they are and cannot check their number.
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngAppend, pngNoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha values are part of the header data, so both have to be set before
    // png_write_info.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rowPointers;
    // Only pointers are collected, so rows must stay alive and unchanged until the image is
    // written. The cast is needed because the libpng type is not const; writing does not alter the
    // rows.
    for (const auto& row : rows) rowPointers.push_back(const_cast<png_bytep>(row.data()));
    // Takes complete rows even for Adam7 and makes the separate passes itself, so callers need no
    // special layout for interlaced images.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The CRC that PNG uses, worked out bit by bit without a table. The value is inverted on entry and
// again on exit, so an earlier result can be passed as crc to continue over more data.
std::uint32_t crc32(const unsigned char* data, std::size_t len, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        // The bracket makes a mask: all ones when the lowest bit is set, zero otherwise, so the
        // polynomial is applied only in the first case, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Highest byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void appendBe32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// The length counts the body alone, while the CRC covers type and body, which is why those two are
// joined first. An empty body gives a valid chunk of 12 bytes. The type must have at least four
// characters.
void appendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body) {
    appendBe32(out, std::uint32_t(body.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBe32(out, crc32(typed.data(), typed.size()));
}

}  // namespace

// The first switch packs the pixels and records what decoding should give; the second sets the
// header to match. The two must agree for each kind, or libpng would read the rows with the wrong
// layout.
std::vector<unsigned char> encodePng(PngKind kind, const std::vector<Rgba>& pixels, int width, int height,
                                     std::vector<Rgba>& expected) {
    std::vector<std::vector<unsigned char>> rows(height);
    std::vector<png_color> palette;
    std::vector<png_byte> trns;
    // The caller's vector may hold an earlier result, and the loop below only appends.
    expected.clear();
    int colorType = PNG_COLOR_TYPE_RGBA, bitDepth = 8;
    bool interlace = false;
    for (int y = 0; y < height; ++y) {
        auto& row = rows[y];
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[std::size_t(y) * width + x];
            switch (kind) {
                case PngKind::Rgba8:
                case PngKind::Rgba8Interlaced:
                    row.insert(row.end(), {p.r, p.g, p.b, p.a});
                    expected.push_back(p);
                    break;
                case PngKind::Rgb8:
                    row.insert(row.end(), {p.r, p.g, p.b});
                    expected.push_back({p.r, p.g, p.b, 255});
                    break;
                case PngKind::Gray8:
                    // Gray kinds take the green channel as the brightness, so a decoder that
                    // expands to RGBA should return it three times.
                    row.push_back(p.g);
                    expected.push_back({p.g, p.g, p.g, 255});
                    break;
                case PngKind::GrayAlpha8:
                    row.insert(row.end(), {p.g, p.a});
                    expected.push_back({p.g, p.g, p.g, p.a});
                    break;
                case PngKind::PaletteWithTransparency: {
                    // One palette entry per pixel, every other one half transparent.
                    auto index = static_cast<png_byte>(palette.size());
                    palette.push_back({p.r, p.g, p.b});
                    // Even entries are opaque and odd ones get 128, so both cases occur in any
                    // image of two pixels or more.
                    std::uint8_t a = index % 2 ? 128 : 255;
                    trns.push_back(a);
                    row.push_back(index);
                    expected.push_back({p.r, p.g, p.b, a});
                    break;
                }
                case PngKind::Rgba16:
                    // Writing the byte twice makes the low half equal the high half, so 0x80
                    // becomes 0x8080. Byte order then does not matter, and reducing to 8 bits
                    // gives back exactly v.
                    for (std::uint8_t v : {p.r, p.g, p.b, p.a}) row.insert(row.end(), {v, v});  // v * 257
                    expected.push_back(p);
                    break;
                case PngKind::Gray1: {
                    // A checkerboard that ignores the source colours, since one bit can hold only
                    // black or white.
                    bool on = (x + y) % 2 == 0;
                    // A new byte starts at every eighth pixel and has to exist before row.back()
                    // is used below. A width of 10 gives two bytes a row, the second with six
                    // unused bits.
                    if (x % 8 == 0) row.push_back(0);
                    // The leftmost pixel is the highest bit: a first row of four pixels sets 0x80
                    // and 0x20, giving 0xA0.
                    if (on) row.back() |= static_cast<unsigned char>(0x80 >> (x % 8));
                    std::uint8_t v = on ? 255 : 0;
                    expected.push_back({v, v, v, 255});
                    break;
                }
            }
        }
    }
    switch (kind) {
        case PngKind::Rgba8: break;
        case PngKind::Rgba8Interlaced: interlace = true; break;
        case PngKind::Rgb8: colorType = PNG_COLOR_TYPE_RGB; break;
        case PngKind::Gray8: colorType = PNG_COLOR_TYPE_GRAY; break;
        case PngKind::GrayAlpha8: colorType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
        case PngKind::PaletteWithTransparency: colorType = PNG_COLOR_TYPE_PALETTE; break;
        case PngKind::Rgba16: bitDepth = 16; break;
        case PngKind::Gray1: colorType = PNG_COLOR_TYPE_GRAY, bitDepth = 1; break;
    }
    return writePng(width, height, colorType, bitDepth, interlace, rows, palette, trns);
}

// The chunks and their CRCs are well formed, so a decoder gets as far as the announced size. No
// pixels are made here, so even a huge width and height cost nothing to write.
std::vector<unsigned char> pngWithHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    appendBe32(ihdr, width);
    appendBe32(ihdr, height);
    // Bit depth 8, colour type RGBA, then the standard compression and filter methods and no
    // interlacing. With the two sizes this makes the 13 bytes of an IHDR body.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    appendChunk(out, "IHDR", ihdr);
    // zlib stream of a few zero bytes: far too little data for the announced size.
    appendChunk(out, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    appendChunk(out, "IEND", {});
    return out;
}

// -- JPEG ---------------------------------------------------------------------------------

std::vector<unsigned char> encodeJpeg(JpegKind kind, const std::vector<Rgba>& pixels, int width, int height) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // Starting from null makes libjpeg allocate the buffer and enlarge it as needed; it then
    // belongs to this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    int components = 3;
    switch (kind) {
        case JpegKind::Baseline:
        case JpegKind::Progressive: cinfo.in_color_space = JCS_RGB; break;
        case JpegKind::Gray: cinfo.in_color_space = JCS_GRAYSCALE, components = 1; break;
        case JpegKind::AdobeCmyk: cinfo.in_color_space = JCS_CMYK, components = 4; break;
    }
    cinfo.input_components = components;
    // Derives its settings from in_color_space, so that must be set before, and the quality and
    // progression after, or the defaults would overwrite them.
    jpeg_set_defaults(&cinfo);
    // JPEG loses detail even at 95, so decoded pixels can only be compared with some tolerance.
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[std::size_t(y) * width + x];
            unsigned char* q = &row[std::size_t(x) * components];
            if (components == 1) {
                // Green stands for brightness here too, as in the gray PNG kinds.
                q[0] = p.g;
            } else if (components == 3) {
                q[0] = p.r, q[1] = p.g, q[2] = p.b;
            } else {
                // Inverted CMYK as Adobe stores it: for K = 0 the stored values are RGB.
                q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = 255;
            }
        }
        JSAMPROW r = row.data();
        // One row per call; all image_height rows have to be handed over before
        // jpeg_finish_compress.
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress, and the bytes must be copied
    // before the buffer is freed.
    std::vector<unsigned char> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress does not release the buffer from jpeg_mem_dest; that is left to the
    // caller.
    std::free(buffer);
    return out;
}

// -- TIFF ---------------------------------------------------------------------------------

std::vector<unsigned char> encodeTiff(const std::vector<Rgba>& pixels, int width, int height, bool withAlpha,
                                      bool bigEndian, bool lzw, const std::string& scratchPath) {
    // In libtiff the letter after w is the byte order: b is big-endian and l little-endian. It
    // does not mean binary, as it would for fopen.
    TIFF* tif = TIFFOpen(scratchPath.c_str(), bigEndian ? "wb" : "wl");
    if (!tif) return {};
    int samples = withAlpha ? 4 : 3;
    // TIFFSetField takes variable arguments and cannot convert them, so the 32-bit tags are cast
    // to the exact type it will read.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    // The whole image becomes a single strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
    if (withAlpha) {
        // Declares the fourth sample as alpha that is not multiplied into the colours, so a reader
        // should return red, green and blue as they were written.
        std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<unsigned char> row(std::size_t(width) * samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[std::size_t(y) * width + x];
            unsigned char* q = &row[std::size_t(x) * samples];
            q[0] = p.r, q[1] = p.g, q[2] = p.b;
            if (withAlpha) q[3] = p.a;
        }
        // Rows are written from the top down, as the LZW case needs, because compressed rows
        // cannot be written in random order.
        TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
    }
    // Closing writes the remaining data and the directory, so the file can be read back only after
    // this. The scratch file is left in place.
    TIFFClose(tif);
    std::ifstream in(scratchPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// -- WebP ---------------------------------------------------------------------------------

std::vector<unsigned char> encodeWebp(const std::vector<Rgba>& pixels, int width, int height, bool lossless) {
    std::vector<unsigned char> rgba = flatten(pixels);
    std::uint8_t* output = nullptr;
    // The stride is width * 4 because flatten leaves no padding. The lossy form takes a quality of
    // 95, so its colours come back only roughly equal.
    std::size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output)
                                : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 95, &output);
    // A failed encode reports size 0, which gives an empty vector.
    std::vector<unsigned char> out(output, output + size);
    // The encoder allocated the output, so it goes back through the library's own free function.
    WebPFree(output);
    return out;
}

// -- GIF ----------------------------------------------------------------------------------

std::vector<unsigned char> gifFile() {
    // Written by hand, as none of the libraries used here encodes GIF. Sizes are two bytes with
    // the lower one first, so 2, 0 is a width of 2, the reverse of the PNG order above.
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen 2 x 1, 2-colour table
        0xff, 0, 0, 0, 0, 0xff,                                // red, blue
        0x2c, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // image descriptor
        2, 2, 0x44, 0x01, 0,                                   // LZW data
        0x3b};
    // The length comes from the array itself, so the many zero bytes do not cut the data short.
    return std::vector<unsigned char>(std::begin(bytes), std::end(bytes));
}

}  // namespace iotest
