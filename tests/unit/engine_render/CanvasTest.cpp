/*
 * Checks a drawing canvas through its public calls: sizing, clearing, reading pixels back, copying
 * to an Image, saving as PNG and moving. Colours go in straight, with alpha apart from the
 * channels, are held premultiplied in the surface, and are made straight again on the way out. The
 * tests therefore compare three views of the same picture: the raw surface words, getPixel and the
 * Image or PNG. The PNG tests write a file into VEXO_BUILD_DIR, or /tmp when that is unset, and
 * read it back.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"

using namespace stage;

TEST(Canvas, SizesOutsideTheLimitsLeaveAnEmptyCanvas) {
    Canvas canvas;
    EXPECT_FALSE(canvas.isValid());
    EXPECT_FALSE(canvas.resize(0, 10));
    EXPECT_FALSE(canvas.resize(10, -1));
    EXPECT_FALSE(canvas.resize(Image::kMaxSide + 1, 1));
    EXPECT_FALSE(canvas.isValid());
    EXPECT_FALSE(canvas.toImage().isValid());
    EXPECT_EQ(canvas.getPixel(0, 0), Color4B());
    EXPECT_TRUE(canvas.resize(4, 3));
    EXPECT_EQ(canvas.getWidth(), 4);
    EXPECT_EQ(canvas.getHeight(), 3);
    EXPECT_EQ(canvas.getPixel(4, 0), Color4B());  // outside
    // Four pixels of 4 bytes need at least 16 bytes a row; the stride may be longer because rows
    // can be padded.
    EXPECT_GE(canvas.getStride(), 16);
    EXPECT_NE(canvas.getData(), nullptr);
    EXPECT_EQ(Canvas().getData(), nullptr);
}

TEST(Canvas, PixelsComeBackStraightFromThePremultipliedSurface) {
    Canvas canvas(5, 2);
    const Color4B colours[] = {{255, 255, 255, 255}, {200, 100, 50, 255}, {200, 100, 50, 128}, {10, 20, 30, 0}};
    for (const Color4B& c : colours) {
        canvas.clear(c);
        Color4B got = canvas.getPixel(4, 1);
        // The raw word is premultiplied ARGB.
        std::uint32_t word;
        // Byte offset of pixel (4, 1), the one getPixel just read: one stride down to row 1, then
        // 4 pixels x 4 bytes = 16.
        std::memcpy(&word, canvas.getData() + canvas.getStride() + 16, 4);
        EXPECT_EQ(word >> 24, c.a);
        // For red 200 at alpha 128 the stored value is 200 x 128 / 255, about 100.
        EXPECT_NEAR(double((word >> 16) & 0xff), c.r * c.a / 255.0, 1);
        // At alpha 0 premultiplying wipes the channels, so {10, 20, 30, 0} can only come back as
        // the default colour.
        if (c.a == 0) {
            EXPECT_EQ(got, Color4B());
            continue;
        }
        // Dividing by alpha enlarges the rounding error: a stored 100 at alpha 128 comes back as
        // about 199 instead of 200, hence the tolerance of 2.
        EXPECT_NEAR(got.r, c.r, 2);
        EXPECT_NEAR(got.g, c.g, 2);
        EXPECT_NEAR(got.b, c.b, 2);
        EXPECT_EQ(got.a, c.a);
    }
}

TEST(Canvas, ExportsAPngThatDecodesToTheSamePixels) {
    Canvas canvas(6, 4);
    canvas.clear(Color4B(12, 34, 56, 255));
    Image image = canvas.toImage();
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 6);
    EXPECT_EQ(image.getHeight(), 4);
    EXPECT_EQ(image.getData()[0], 12);
    EXPECT_EQ(image.getData()[3], 255);

    const char* dir = std::getenv("VEXO_BUILD_DIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/canvas-export-test.png";
    ASSERT_TRUE(canvas.saveToPNG(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image back;
    ASSERT_TRUE(back.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(back.getData(), image.getData());
    std::remove(path.c_str());

    Canvas empty;
    EXPECT_FALSE(empty.saveToPNG(path));
}

// The file written row by row from the surface is the one the whole straight picture
// would encode to, for an opaque frame (stored as RGB) and a translucent one alike.
TEST(Canvas, SavedPngIsTheEncodingOfItsStraightPicture) {
    const char* dir = std::getenv("VEXO_BUILD_DIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/canvas-rows-test.png";
    // Alpha 255 keeps the frame opaque even under the half-transparent end of the ramp; alpha 0
    // leaves the area around the rectangle fully transparent.
    for (unsigned char backdropAlpha : {255, 0}) {
        Canvas canvas(37, 23);
        canvas.clear(Color4B(200, 30, 90, backdropAlpha));
        cairo_t* cr = cairo_create(canvas.getSurface());
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 37, 23);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 0.1, 0.9, 0.3, 1.0);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0.8, 0.2, 0.7, 0.35);
        cairo_set_source(cr, ramp);
        cairo_rectangle(cr, 5, 3, 25, 17);
        cairo_fill(cr);
        cairo_pattern_destroy(ramp);
        cairo_destroy(cr);

        std::vector<unsigned char> expected;
        ASSERT_TRUE(canvas.toImage().encodePNG(expected));
        ASSERT_TRUE(canvas.saveToPNG(path));
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, expected) << "backdrop alpha " << int(backdropAlpha);
        std::remove(path.c_str());
    }
}

TEST(Canvas, MovesHandOverTheSurface) {
    Canvas a(3, 3);
    a.clear(Color4B(1, 2, 3, 255));
    Canvas b(std::move(a));
    EXPECT_FALSE(a.isValid());  // NOLINT: checking the moved-from state is the point
    EXPECT_EQ(b.getPixel(2, 2), Color4B(1, 2, 3, 255));
    Canvas c;
    c = std::move(b);
    EXPECT_EQ(c.getWidth(), 3);
}
