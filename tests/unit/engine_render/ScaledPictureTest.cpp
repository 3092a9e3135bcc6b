// Pictures drawn at less than half their size: resampled once and kept beside their
// texture within a byte budget, drawn from the copy as they were drawn directly; and
// opaque pictures drawn without blending, edges and all.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureSurface.h"
#include "unit/engine_render/RenderFixture.h"

using namespace stage;
using namespace rendertest;

namespace {

// Fine detail that a poor filter would alias: stripes and a gradient, half transparent
// at the rim.
Texture2D* detailedTexture(int w, int h, int seed) {
    return makeTexture(w, h, [=](int x, int y) {
        const bool stripe = ((x + seed) / 3 + y / 5) % 2 == 0;
        const bool rim = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
        return Color4B(std::uint8_t(stripe ? 250 : 20), std::uint8_t(x * 255 / w), std::uint8_t(seed * 40),
                       std::uint8_t(rim ? 128 : 255));
    });
}

class ScaledPictureTest : public RenderTest {
protected:
    Sprite* shrunk(Texture2D* texture, float scale, Point at) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setScale(scale);
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
};

TEST_F(ScaledPictureTest, AShrunkPictureIsResampledOnceAndDrawnFromItsCopyAsBefore) {
    shrunk(detailedTexture(240, 200, 1), 0.3f, Point(100, 120));
    shrunk(detailedTexture(160, 160, 2), 0.23f, Point(230.4f, 60.6f));  // off the pixel grid
    draw();
    const std::vector<Color4B> direct = pixels();
    EXPECT_EQ(renderer.getStats().scaledPicturesMade, 0u) << "a copy is made only when a size is asked for again";

    for (int i = 0; i < 5; ++i) draw();
    EXPECT_EQ(renderer.getStats().scaledPicturesMade, 2u);
    // 72 x 60 on the pixel grid; 36.8 x 36.8 off it, from pixel edges 212 and 161.
    EXPECT_EQ(renderer.getStats().scaledPictureBytes, std::size_t(72 * 60 + 37 * 37) * 4);
    EXPECT_LE(maxDifference(direct), 2);
}

TEST_F(ScaledPictureTest, TheCopiesStayWithinTheirBudget) {
    const std::size_t oneCopy = std::size_t(50) * 50 * 4;  // each lands on whole pixels
    renderer.setScaledPictureBudget(2 * oneCopy + 100);
    for (int i = 0; i < 5; ++i) shrunk(detailedTexture(200, 200, i), 0.25f, Point(30 + 60 * i, 120));
    for (int i = 0; i < 4; ++i) {
        draw();
        EXPECT_LE(renderer.getStats().scaledPictureBytes, 2 * oneCopy + 100) << "frame " << i;
    }
    EXPECT_EQ(renderer.getStats().scaledPictureBytes, 2 * oneCopy);
    // A copy larger than the whole budget is never made.
    renderer.setScaledPictureBudget(oneCopy - 1);
    EXPECT_EQ(renderer.getStats().scaledPictureBytes, 0u);
    const unsigned made = renderer.getStats().scaledPicturesMade;
    draw();
    draw();
    EXPECT_EQ(renderer.getStats().scaledPicturesMade, made);
}

TEST_F(ScaledPictureTest, CopiesGoWithTheirTexture) {
    Texture2D* texture = detailedTexture(200, 200, 3);
    Sprite* sprite = shrunk(texture, 0.25f, Point(160, 120));
    draw();
    draw();
    ASSERT_EQ(renderer.getStats().scaledPicturesMade, 1u);
    std::weak_ptr<void> surface = texture->getRendererCache();
    ASSERT_FALSE(surface.expired());

    sprite->removeFromParent();
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(surface.expired()) << "the texture, its surface and its copies are gone";
    EXPECT_EQ(renderer.getStats().scaledPictureBytes, 0u);
}

TEST_F(ScaledPictureTest, APictureThatShrinksEveryFrameIsDrawnDirectly) {
    Sprite* sprite = shrunk(detailedTexture(200, 200, 4), 0.4f, Point(160, 120));
    for (int i = 0; i < 20; ++i) {
        sprite->setScale(0.4f - i * 0.01f);
        draw();
    }
    EXPECT_EQ(renderer.getStats().scaledPicturesMade, 0u);
}

TEST_F(ScaledPictureTest, APictureShrinkingAsItMovesIsSampledFromHalvedCopiesThatLookTheSame) {
    Texture2D* texture = detailedTexture(200, 200, 4);
    Sprite* sprite = shrunk(texture, 0.4f, Point(160, 120));
    for (int i = 0; i < 12; ++i) {
        sprite->setScale(0.4f - i * 0.02f);
        sprite->setPosition(Point(160 + i * 0.37f, 120));
        draw();
        // What a renderer that never saw it move draws: the good filter, directly.
        Renderer fresh;
        Canvas direct;
        ASSERT_TRUE(fresh.render(scene.get(), *GLView::getInstance(), direct));
        double difference = 0;
        int pixels = 0;
        for (int y = 60; y < 180; ++y)
            for (int x = 100; x < 220; ++x) {
                const Color4B a = canvas.getPixel(x, y), b = direct.getPixel(x, y);
                difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                ++pixels;
            }
        EXPECT_LT(difference / (3.0 * pixels), 4.0) << "frame " << i;
        // Its first frame is drawn directly; once it moves it takes the other way.
        if (i == 0) EXPECT_EQ(difference, 0) << "frame " << i;
        else EXPECT_GT(difference, 0) << "frame " << i;
    }
    EXPECT_EQ(renderer.getStats().scaledPicturesMade, 0u);
    // The halved copies are made once and kept with the texture's surface.
    TextureSurface* surface = TextureSurface::of(texture);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->reduced(Color3B::white(), 1), surface->reduced(Color3B::white(), 1));
    EXPECT_EQ(cairo_image_surface_get_width(surface->reduced(Color3B::white(), 1)), 100);
}

TEST_F(ScaledPictureTest, APictureAtItsOwnSizeLandsOnWholePixels) {
    scene->addChild(ColorLayer::create(kRed, 320, 240));
    struct Case {
        float x;
        int firstBlue;
    };
    for (const Case& c : {Case{100.3f, 100}, Case{100.7f, 101}, Case{100.5f, 101}}) {
        Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kBlue));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(c.x, 100.4f);
        scene->addChild(s);
        draw();
        // No column or row is a blend of the two: the picture's edges are pixel edges.
        EXPECT_EQ(at(c.firstBlue - 1, 110), kRed) << c.x;
        EXPECT_EQ(at(c.firstBlue, 110), kBlue) << c.x;
        EXPECT_EQ(at(c.firstBlue + 19, 110), kBlue) << c.x;
        EXPECT_EQ(at(c.firstBlue + 20, 110), kRed) << c.x;
        // Its bottom, at 100.4 points, moves to a pixel edge too.
        EXPECT_EQ(at(110, 101), kBlue) << c.x;
        EXPECT_EQ(at(110, 100), kRed) << c.x;
        s->removeFromParent();
    }
}

TEST_F(ScaledPictureTest, AnOpaquePictureReplacesWhatIsUnderItButKeepsSoftEdges) {
    scene->addChild(ColorLayer::create(kRed, 320, 240));
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kBlue));
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(100.5f, 100);
    // Enlarged, so that it is not moved onto whole pixels as a picture at its own size is.
    s->setScale(1.5f);
    scene->addChild(s);
    draw();
    EXPECT_EQ(at(110, 110), kBlue);
    // The column the picture half covers is half red, half blue, as blending gives.
    const Color4B edge = canvas.getPixel(100, 240 - 110);
    EXPECT_NEAR(edge.r, 128, 3);
    EXPECT_NEAR(edge.b, 128, 3);
    EXPECT_EQ(at(99, 110), kRed);

    // A picture with any transparent pixel still blends.
    Sprite* holed = Sprite::createWithTexture(makeTexture(20, 20, [](int x, int) {
        return x < 10 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 0, 0);
    }));
    holed->setAnchorPoint(Point(0, 0));
    holed->setPosition(200, 100);
    scene->addChild(holed);
    draw();
    EXPECT_EQ(at(205, 110), kGreen);
    EXPECT_EQ(at(215, 110), kRed);
}

}  // namespace
