#pragma once
// A decoded picture: RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows from
// the top down.
//
// The format is told by content, never by file name: PNG, JPEG, TIFF and WebP decode; GIF
// is recognised but not decoded (the host converts GIFs to PNG). Input of any kind,
// truncated or hostile included, yields false and an empty image, never a crash.
// Pictures larger than kMaxSide on a side or kMaxPixels in all are refused.
//
// A plain value: copy or move it, keep it on the stack.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Image {
public:
    enum class Format { Unknown, Png, Jpeg, Tiff, Webp, Gif };

    static constexpr int kMaxSide = 16384;
    static constexpr std::size_t kMaxPixels = 16u * 1024 * 1024;

    // The format announced by the first bytes.
    static Format detectFormat(const unsigned char* data, std::size_t len);
    static const char* formatName(Format format);

    // Decodes `len` bytes; false (and an empty image) when they are not a complete
    // picture of a format that decodes. getFormat() tells what the bytes looked like
    // either way.
    bool initWithImageData(const unsigned char* data, std::size_t len);
    // Reads the file through FileUtils (search paths apply) and decodes it.
    bool initWithImageFile(const std::string& path);
    // Takes width * height * 4 bytes of RGBA as they are.
    bool initWithRawData(const unsigned char* rgba, int width, int height);
    // The same, taking over the buffer (width x height x 4 bytes) instead of copying it.
    bool initWithRawData(std::vector<unsigned char>&& rgba, int width, int height);
    void clear();

    bool isValid() const { return width_ > 0 && height_ > 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFormat() const { return format_; }
    // True when the source carried transparency (an alpha channel or a transparent colour).
    bool hasAlpha() const { return hasAlpha_; }
    const std::vector<unsigned char>& getData() const { return pixels_; }
    std::size_t getDataLen() const { return pixels_.size(); }
    // Hands the pixels over, leaving the image empty.
    std::vector<unsigned char> releaseData();

    // PNG encoding of the pixels, with alpha; false for an empty image.
    bool encodePNG(std::vector<unsigned char>& out) const;
    // Writes the PNG encoding to `path` atomically.
    bool saveToPNG(const std::string& path) const;

    // Fills `rgba` (width * 4 bytes) with straight row `y` of a picture.
    using RowSource = std::function<void(int y, unsigned char* rgba)>;
    // PNG encoding of a width x height picture handed over one row at a time, so that
    // no straight copy of the whole picture is held; `opaque` stores it as RGB. False
    // for an empty or oversized picture.
    static bool encodePNGRows(int width, int height, bool opaque, const RowSource& row, std::vector<unsigned char>& out);

private:
    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Unknown;
    bool hasAlpha_ = false;
};

}  // namespace stage
