// The window's map of frame pixels, read off SDL's software renderer: a box of the frame's
// shape in the middle of the window, every frame column and row in order, 1:1 only at the
// frame's own size, and no map at all when the renderer smooths.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "host/desktop/WindowScale.h"

namespace {

using desktop::WindowScale;

struct Sizes {
    int frameW, frameH, windowW, windowH;
};

void expectInOrderAndWhole(const std::vector<int>& map, int frameSize, int boxSize) {
    ASSERT_EQ(map.size(), static_cast<std::size_t>(boxSize));
    // Shrunk, the first and last pixels of the frame may fall between window pixels.
    EXPECT_GE(map.front(), 0);
    EXPECT_LE(map.front(), frameSize / boxSize);
    for (std::size_t i = 1; i < map.size(); ++i) ASSERT_LE(map[i - 1], map[i]) << "at " << i;
    EXPECT_GE(map.back(), frameSize - 1 - frameSize / boxSize);
    EXPECT_LE(map.back(), frameSize - 1);
}

TEST(WindowScale, TheFrameKeepsItsShapeInTheMiddleOfAnyWindow) {
    const Sizes cases[] = {
        {640, 1136, 640, 1136},  // its own size
        {640, 1136, 320, 568},   // halved
        {640, 1136, 519, 921},   // an odd size
        {640, 1136, 600, 700},   // bars left and right
        {64, 64, 200, 100},      // enlarged, bars left and right
        {64, 32, 100, 200},      // bars above and below
    };
    for (const Sizes& s : cases) {
        SCOPED_TRACE(testing::Message() << s.frameW << "x" << s.frameH << " in " << s.windowW << "x" << s.windowH);
        WindowScale scale;
        ASSERT_TRUE(scale.measure(s.frameW, s.frameH, s.windowW, s.windowH));
        EXPECT_TRUE(scale.fits(s.frameW, s.frameH, s.windowW, s.windowH));
        EXPECT_FALSE(scale.fits(s.frameW, s.frameH, s.windowW + 1, s.windowH));
        const SDL_Rect& box = scale.box();
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, s.windowW);
        EXPECT_LE(box.y + box.h, s.windowH);
        EXPECT_LE(std::abs(box.x - (s.windowW - box.x - box.w)), 1) << "bars of one width";
        EXPECT_LE(std::abs(box.y - (s.windowH - box.y - box.h)), 1) << "bars of one height";
        EXPECT_TRUE(box.w == s.windowW || box.h == s.windowH) << "the box fills the window one way";
        EXPECT_NEAR(double(box.w) / box.h, double(s.frameW) / s.frameH, 2.0 / std::min(box.w, box.h));
        expectInOrderAndWhole(scale.columns(), s.frameW, box.w);
        expectInOrderAndWhole(scale.rows(), s.frameH, box.h);
        EXPECT_EQ(scale.isOneToOne(), s.frameW == s.windowW && s.frameH == s.windowH);
        // The box's corners are the frame's.
        float fx = -1, fy = -1;
        scale.toFrame(box.x, box.y, fx, fy);
        EXPECT_FLOAT_EQ(fx, 0.f);
        EXPECT_FLOAT_EQ(fy, 0.f);
        scale.toFrame(box.x + box.w, box.y + box.h, fx, fy);
        EXPECT_FLOAT_EQ(fx, float(s.frameW));
        EXPECT_FLOAT_EQ(fy, float(s.frameH));
    }
}

TEST(WindowScale, ARendererThatSmoothsOrSizesOutOfRangeGiveNoMap) {
    WindowScale scale;
    EXPECT_FALSE(scale.measure(0, 1136, 640, 1136));
    EXPECT_FALSE(scale.measure(640, 1136, 0, 10));
    EXPECT_FALSE(scale.measure(5000, 10, 640, 1136));
    EXPECT_TRUE(scale.columns().empty());

    // With smoothing a window pixel mixes frame pixels: no pixel-for-pixel map.
    ASSERT_TRUE(SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "linear", SDL_HINT_OVERRIDE));
    EXPECT_FALSE(scale.measure(64, 64, 100, 100));
    EXPECT_FALSE(scale.fits(64, 64, 100, 100));
    SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    EXPECT_TRUE(scale.measure(64, 64, 100, 100));
    // Without a map, a window point is taken as a frame point.
    WindowScale none;
    float fx = 0, fy = 0;
    none.toFrame(12, 34, fx, fy);
    EXPECT_FLOAT_EQ(fx, 12.f);
    EXPECT_FLOAT_EQ(fy, 34.f);
}

}  // namespace
