#pragma once
// Tiny pictures encoded in each format by the codec libraries themselves, so that the
// decoder is checked against independent encoders.

#include <cstdint>
#include <string>
#include <vector>

namespace iotest {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A small picture whose pixels differ from each other: `width` x `height`, straight RGBA.
std::vector<Rgba> samplePixels(int width, int height, bool withAlpha);
std::vector<unsigned char> flatten(const std::vector<Rgba>& pixels);

enum class PngKind { Rgba8, Rgb8, Gray8, GrayAlpha8, PaletteWithTransparency, Rgba16, Rgba8Interlaced, Gray1 };
// Encodes `pixels` with libpng as `kind` and returns the file. `expected` receives what a
// decoder must produce (RGBA8) for that kind.
std::vector<unsigned char> encodePng(PngKind kind, const std::vector<Rgba>& pixels, int width, int height,
                                     std::vector<Rgba>& expected);

enum class JpegKind { Baseline, Progressive, Gray, AdobeCmyk };
std::vector<unsigned char> encodeJpeg(JpegKind kind, const std::vector<Rgba>& pixels, int width, int height);

// 8-bit RGB or RGBA (unassociated alpha) TIFF, little- or big-endian, optionally LZW.
std::vector<unsigned char> encodeTiff(const std::vector<Rgba>& pixels, int width, int height, bool withAlpha,
                                      bool bigEndian, bool lzw, const std::string& scratchPath);

std::vector<unsigned char> encodeWebp(const std::vector<Rgba>& pixels, int width, int height, bool lossless);

// A valid 2 x 1 GIF89a.
std::vector<unsigned char> gifFile();

// A PNG consisting of a signature, an IHDR announcing width x height (8-bit RGBA), a tiny
// IDAT and IEND, with correct checksums.
std::vector<unsigned char> pngWithHeader(std::uint32_t width, std::uint32_t height);

}  // namespace iotest
