// Channel logos of the demo service: round badges that fit a carousel ball, see-through
// around the disc where the format allows, on the app's dark surface where it does not.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "service/PictureEncoder.h"
#include "service/PictureRenderer.h"

namespace {

// The three logo tests share this entry and vary only the format, so any difference in what they
// see comes from the format.
ImageEntry logo(ImageEntry::Format format) {
    ImageEntry e;
    e.kind = ImageEntry::Kind::Logo;
    e.format = format;
    e.title = "在地新聞台";
    e.colourIndex = 3;
    e.defaultWidth = e.defaultHeight = 130;
    return e;
}

// RGBA of a PNG body.
std::vector<unsigned char> readPng(const std::string& body, int& w, int& h) {
    png_image image;
    // libpng's simplified reader needs a zeroed struct with its version set before the first call.
    // A failed begin returns an empty vector and leaves w and h as the caller set them.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> out;
    if (!png_image_begin_read_from_memory(&image, body.data(), body.size())) return out;
    // Chosen between begin and finish, this makes libpng convert whatever the file holds to four
    // bytes a pixel, with alpha 255 where the file has none.
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) out.clear();
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return out;
}

// The read position giflib carries through its user pointer. The body is borrowed, so it must
// outlive the decode.
struct GifSource {
    const std::string* body;
    std::size_t at;
};

// Hands giflib at most what is left. Since n is capped, the position never passes the end and the
// subtraction cannot wrap; a body cut short gives a short count, which giflib takes as a read
// error.
int readGif(GifFileType* gif, GifByteType* to, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), source->body->size() - source->at);
    std::memcpy(to, source->body->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

// The palette index of every pixel, and the transparent index (-1 none).
std::vector<int> readGifIndexes(const std::string& body, int& transparent) {
    GifSource source{&body, 0};
    int error = 0;
    std::vector<int> out;
    GifFileType* gif = DGifOpen(&source, readGif, &error);
    if (!gif) return out;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        GraphicsControlBlock gcb;
        // A frame without a graphics control block makes the call fail, which also reads as -1.
        transparent = DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
        const SavedImage& frame = gif->SavedImages[0];
        const std::size_t n = static_cast<std::size_t>(frame.ImageDesc.Width) * frame.ImageDesc.Height;
        // Copied out before the close below, which frees the raster. Widening to int lets an index
        // be compared with -1.
        out.assign(frame.RasterBits, frame.RasterBits + n);
    }
    DGifCloseFile(gif, &error);
    return out;
}

}  // namespace

TEST(LogoPicture, PngLogosAreDiscsOnClearCorners) {
    RgbPicture picture = PictureRenderer::render(logo(ImageEntry::Format::Png), 130, 130);
    ASSERT_EQ(picture.alpha.size(), 130u * 130u);
    std::string body;
    ASSERT_TRUE(PictureEncoder::encode(picture, ImageEntry::Format::Png, body));
    int w = 0, h = 0;
    std::vector<unsigned char> rgba = readPng(body, w, h);
    ASSERT_EQ(w, 130);
    ASSERT_EQ(h, 130);
    auto alphaAt = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
    // The disc's centre is near (65, 65) with a radius of about 65. (10, 10) is 55 off on both
    // axes, about 78 away, so it is outside the disc though well inside the square.
    for (auto [x, y] : {std::pair{0, 0}, {129, 0}, {0, 129}, {129, 129}, {10, 10}}) EXPECT_EQ(alphaAt(x, y), 0) << x;
    // (30, 100) is 35 off on both axes, about 49 away, so it is inside.
    for (auto [x, y] : {std::pair{65, 65}, {65, 5}, {5, 65}, {30, 100}}) EXPECT_EQ(alphaAt(x, y), 255) << x << "," << y;
    // The name is drawn large enough to read: a good part of the disc's middle band is
    // light text on the disc's colour.
    int light = 0;
    // The band is 50 rows of 90 pixels, 4500 in all, so the threshold below asks for about a ninth
    // of it.
    for (int y = 40; y < 90; ++y)
        for (int x = 20; x < 110; ++x) {
            const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            light += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    EXPECT_GT(light, 500) << "text pixels in the middle band";
}

TEST(LogoPicture, GifLogosKeepTheirCornersTransparent) {
    RgbPicture picture = PictureRenderer::render(logo(ImageEntry::Format::Gif), 130, 130);
    std::string body;
    ASSERT_TRUE(PictureEncoder::encode(picture, ImageEntry::Format::Gif, body));
    int transparent = -1;
    std::vector<int> indexes = readGifIndexes(body, transparent);
    ASSERT_EQ(indexes.size(), 130u * 130u);
    // Must hold before the comparisons: indexes run from 0 to 255, so none could equal -1.
    ASSERT_GE(transparent, 0);
    EXPECT_EQ(indexes[0], transparent);
    EXPECT_EQ(indexes[130 * 130 - 1], transparent);
    // 65 * 130 + 65 = 8515 is the centre pixel.
    EXPECT_NE(indexes[65 * 130 + 65], transparent);
}

TEST(LogoPicture, JpegLogosFillTheirSquareOnTheDarkSurface) {
    RgbPicture picture = PictureRenderer::render(logo(ImageEntry::Format::Jpeg), 130, 130);
    // With no alpha plane, the surface around the disc has to be in the rgb bytes themselves.
    EXPECT_TRUE(picture.alpha.empty());
    ASSERT_EQ(picture.rgb.size(), 130u * 130u * 3);
    // The corner is the app's dark surface; the disc reaches the square's edges.
    const unsigned char* corner = &picture.rgb[0];
    EXPECT_NEAR(corner[0], 31, 3);
    EXPECT_NEAR(corner[1], 33, 3);
    EXPECT_NEAR(corner[2], 71, 3);
    // Row 65, column 1: one pixel in from the left edge at mid-height, where the disc is widest.
    const unsigned char* edge = &picture.rgb[(65 * 130 + 1) * 3];
    EXPECT_FALSE(edge[0] == corner[0] && edge[1] == corner[1] && edge[2] == corner[2]);
    std::string body;
    EXPECT_TRUE(PictureEncoder::encode(picture, ImageEntry::Format::Jpeg, body));
}

TEST(LogoPicture, PostersStayOpaque) {
    ImageEntry poster;
    poster.title = "海報";
    RgbPicture picture = PictureRenderer::render(poster, 40, 60);
    EXPECT_TRUE(picture.alpha.empty());
    std::string body;
    ASSERT_TRUE(PictureEncoder::encode(picture, ImageEntry::Format::Png, body));
    int w = 0, h = 0;
    std::vector<unsigned char> rgba = readPng(body, w, h);
    ASSERT_EQ(rgba.size(), 40u * 60u * 4);
    // Holds whether the PNG was written without alpha or with a fully opaque one, because readPng
    // fills in 255 for a missing channel.
    EXPECT_EQ(rgba[3], 255);
}

namespace {

TEST(PosterTitle, TwoLineTitlesLeaveNoCharacterAlone) {
    struct Case {
        const char* title;
        const char* lines;
    };
    // Without a usable space the break falls in the middle, and an odd count puts the extra
    // character first: five become three and two. A usable space is replaced by the break, and a
    // single character stays on one line.
    for (const Case& c : {Case{"暑期強檔特輯", "暑期強\n檔特輯"}, Case{"星光演唱會 2023", "星光演唱會\n2023"},
                          Case{"鋼鐵黎明", "鋼鐵\n黎明"}, Case{"家和萬事興", "家和萬\n事興"},
                          // A space next to an end is no place to break.
                          Case{"A 很長的片名", "A 很長\n的片名"}, Case{"單", "單"}}) {
        EXPECT_EQ(PictureRenderer::twoLines(c.title), c.lines) << c.title;
    }
}

}  // namespace
