// Labels kept as pictures once drawn: the same pixels as drawing them directly, a new
// picture when what is drawn changes, none for a label that glides, the pictures going
// with their labels, and all of them within the painter's budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "unit/engine_render/RenderFixture.h"

using namespace stage;
using namespace rendertest;

namespace {

// Watches the renderer's two figures for kept pictures. The number made only grows, while the
// bytes held fall when a picture is dropped, so tests compare the first with an earlier reading
// and the second with a limit.
class LabelPictureTest : public RenderTest {
protected:
    Label* label(const std::string& text, Point at) {
        Label* l = Label::create(text, "Tahoma", 22);
        l->setPosition(at);
        scene->addChild(l);
        return l;
    }
    unsigned made() const { return renderer.getStats().labelPicturesMade; }
    std::size_t bytes() const { return renderer.getStats().labelPictureBytes; }
};

TEST_F(LabelPictureTest, AKeptLabelLooksAsItDidWhenDrawnDirectly) {
    scene->addChild(ColorLayer::create(Color4B(30, 60, 90, 255), 320, 240), -1);
    // The fractional position makes sure that a picture keeps the label's offset within a pixel.
    label("頻道 Channel 01", Point(120.3f, 80.6f));
    Label* effects = label("新聞 News", Point(160, 170));
    effects->enableStroke(Color3B(200, 0, 0), 2);
    effects->enableShadow(Point(3, -3), 0.6f, 2);
    effects->setOpacity(180);
    draw();
    const std::vector<Color4B> direct = pixels();
    // The first frame draws straight to the canvas, which makes it the reference for the frames
    // that use pictures.
    EXPECT_EQ(made(), 0u);
    draw();
    draw();
    // One picture for each of the two labels after three frames, so the last frame made no more.
    EXPECT_EQ(made(), 2u);
    EXPECT_GT(bytes(), 0u);
    EXPECT_LE(maxDifference(direct), 2);
}

TEST_F(LabelPictureTest, AChangeOfWhatIsDrawnMakesANewPictureAndWholePixelMovesDoNot) {
    Label* l = label("18:30", Point(100, 100));
    draw();
    draw();
    ASSERT_EQ(made(), 1u);
    l->setPosition(140, 60);  // whole pixels: the same picture serves
    draw();
    EXPECT_EQ(made(), 1u);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up on the same label: by the last one it is green, at size 30, boxed and
    // faded. Opacity belongs to the picture, so fading costs a new one.
    const std::vector<Change> changes = {
        {"text", [&] { l->setString("19:00"); }},
        {"colour", [&] { l->setColor(Color3B(0, 255, 0)); }},
        {"font size", [&] { l->setFontSize(30); }},
        {"box", [&] { l->setDimensions(Size(120, 40)); }},
        {"opacity", [&] { l->setOpacity(100); }},
        {"scale", [&] { l->setScale(1.5f); }},
    };
    for (const Change& c : changes) {
        const unsigned before = made();
        c.apply();
        // The first draw meets the changed label and the second finds it settled; together they
        // may make just one picture.
        draw();
        draw();
        EXPECT_EQ(made(), before + 1) << c.name;
    }
}

TEST_F(LabelPictureTest, AGlidingLabelIsDrawnDirectly) {
    Label* l = label("scrolling", Point(100, 100));
    for (int i = 0; i < 30; ++i) {
        // Steps of 0.37 give fractions of .37, .74, .11 and so on, with no repeat within 30
        // frames, so a picture from one frame would never fit the next.
        l->setPosition(100 + i * 0.37f, 100);
        draw();
    }
    EXPECT_EQ(made(), 0u);
}

TEST_F(LabelPictureTest, PicturesGoWithTheirLabelAndStayWithinTheBudget) {
    Label* first = label("first label", Point(100, 200));
    draw();
    draw();
    const std::size_t one = bytes();
    ASSERT_GT(one, 0u);
    first->removeFromParent();
    // The pool may still hold a reference after the removal; draining it lets the label be
    // destroyed, and its picture with it.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(bytes(), 0u) << "the picture went with its label";

    // Room for three pictures of this text. All eight labels sit on whole pixels, so each picture
    // would take as much memory as the first.
    renderer.setLabelPictureBudget(3 * one);
    for (int i = 0; i < 8; ++i) label("first label", Point(100, 20 + 25.f * i));
    for (int i = 0; i < 3; ++i) {
        draw();
        EXPECT_LE(bytes(), 3 * one) << "frame " << i;
    }
    // One from the first label and three that fit. A higher number would mean that pictures were
    // being thrown out and made again in every frame.
    EXPECT_EQ(made(), 1u + 3u);
}

}  // namespace
