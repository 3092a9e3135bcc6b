/*
 * Draws labels, and widgets built from them, onto a small canvas and judges the result by its ink:
 * how many pixels differ from the background and how far they reach. Exact glyph shapes depend on
 * the installed fonts, so the limits are loose ranges and not stored images. A few tests look at
 * measured sizes, font names or the renderer's layout counter instead. Design points and canvas
 * pixels coincide here, with y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/EditBox.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/FontMap.h"
#include "unit/engine_render/RenderFixture.h"

using namespace stage;
using namespace rendertest;

namespace {

// Pixels in a design rectangle that differ from `background`, and their extent.
struct Ink {
    int count = 0;
    // The limits start inside out so that the first pixel found sets all four. With no ink they
    // stay that way, so `count` has to be checked before they mean anything.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

}  // namespace

class LabelRenderTest : public RenderTest {
protected:
    // Samples the middle of each one-point square, hence the 0.5. A pixel counts as ink if any
    // channel is more than `tolerance` from the background; the default of 40 skips the faintest
    // smoothed edges.
    Ink inkIn(const Rect& r, Color4B background = kBlack, int tolerance = 40) const {
        Ink ink;
        for (float y = r.getMinY() + 0.5f; y < r.getMaxY(); y += 1) {
            for (float x = r.getMinX() + 0.5f; x < r.getMaxX(); x += 1) {
                if (near(at(x, y), background, tolerance)) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
        return ink;
    }
    // Anchored at its lower left corner, the box covers x 50 to 250 and y 50 to 150, which the
    // expected ranges rely on.
    static Label* boxed(const std::string& text, TextHAlignment h, TextVAlignment v) {
        Label* label = Label::create(text, "Tahoma", 20, Size(200, 100), h, v);
        label->setAnchorPoint(Point(0, 0));
        label->setPosition(50, 50);
        return label;
    }
};

TEST_F(LabelRenderTest, FontNamesMapToInstalledFacesWithACjkFallback) {
    for (const char* name : {"Tahoma", "Arial", "Helvetica", "", "NoSuchFont"}) {
        FontMap::Face face = FontMap::faceFor(name);
        // `rfind` with position 0 can match only at the start, so this tests for a prefix: the
        // Latin face must come before the CJK fallback.
        EXPECT_EQ(face.families.rfind("DejaVu Sans,", 0), 0u) << name;
        EXPECT_NE(face.families.find(FontMap::cjkFamily()), std::string::npos) << name;
        EXPECT_FALSE(face.bold);
    }
    EXPECT_TRUE(FontMap::faceFor("Helvetica-Bold").bold);
    EXPECT_EQ(FontMap::faceFor("Courier New").families.rfind("DejaVu Sans Mono", 0), 0u);
}

TEST_F(LabelRenderTest, TheMeasurerGivesLabelsTheSizeOfTheirText) {
    ASSERT_TRUE(Label::hasTextMeasurer());
    Label* narrow = Label::create("iiii", "Arial", 24);
    Label* wide = Label::create("WWWW", "Arial", 24);
    Label* estimate = Label::create();
    estimate->setFontSize(24);
    estimate->setString("WWWW");
    // The estimate counts every ASCII letter alike; real glyphs differ.
    EXPECT_LT(narrow->getContentSize().width, wide->getContentSize().width / 2);
    EXPECT_GT(wide->getContentSize().height, 20.f);
    EXPECT_LT(wide->getContentSize().height, 40.f);
    // Wrapping at the box's width adds lines; the box width is the content width.
    Label* wrapped = Label::create("one two three four five six", "Arial", 20, Size(80, 0), TextHAlignment::Left);
    // A height of 0 leaves the height to the wrapped text, while the width stays at the 80 given
    // even if every line is shorter.
    EXPECT_EQ(wrapped->getContentSize().width, 80.f);
    EXPECT_GT(wrapped->getContentSize().height, 3 * 20.f);
}

TEST_F(LabelRenderTest, HorizontalAndVerticalAlignmentPlaceTextInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float minX, maxX, minY, maxY;  // where the ink must lie, within the box at (50, 50, 200, 100)
    };
    // With y up, Top means the high end: the first case expects ink between y 115 and 150, the
    // upper part of the box.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 50, 110, 115, 150},
        {TextHAlignment::Right, TextVAlignment::Bottom, 190, 250, 50, 85},
        {TextHAlignment::Center, TextVAlignment::Center, 120, 180, 82, 118},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        scene->addChild(boxed("Abcd", c.h, c.v));
        draw();
        // The searched area is 10 points larger than the box on each side, so text that spills out
        // is noticed.
        Ink ink = inkIn(Rect(40, 40, 220, 120));
        SCOPED_TRACE(testing::Message() << "case " << int(c.h) << "/" << int(c.v) << " ink x " << ink.minX << ".."
                                        << ink.maxX << " y " << ink.minY << ".." << ink.maxY);
        // Must stop the test when nothing was drawn: the untouched limits of 1e9 and -1e9 would
        // pass all four checks below.
        ASSERT_GT(ink.count, 50);
        EXPECT_GE(ink.minX, c.minX);
        EXPECT_LE(ink.maxX, c.maxX);
        EXPECT_GE(ink.minY, c.minY);
        EXPECT_LE(ink.maxY, c.maxY);
    }
}

TEST_F(LabelRenderTest, TraditionalChineseDrawsGlyphsInTheLabelColour) {
    Label* label = Label::create("確定要刪除", "Tahoma", 30);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(20, 100);
    label->setColor(Color3B(255, 0, 0));
    scene->addChild(label);
    draw();
    const Size size = label->getContentSize();
    // At size 30 a full-width glyph should advance by about 30 points; 25 leaves some slack,
    // giving a minimum of 125.
    EXPECT_GT(size.width, 5 * 25.f);  // five full-width glyphs
    Ink ink = inkIn(Rect(20, 100, size.width, size.height));
    EXPECT_GT(ink.count, 400);
    // Glyph cores are the label's colour.
    bool red = false;
    for (float x = 20.5f; x < 20 + size.width && !red; x += 1)
        for (float y = 100.5f; y < 100 + size.height && !red; y += 1) red = at(x, y) == kRed;
    EXPECT_TRUE(red);
}

TEST_F(LabelRenderTest, ShadowAndStrokeAddInkAroundTheText) {
    scene->addChild(ColorLayer::create(kWhite, 320, 240));
    Label* label = Label::create("Hello", "Arial", 40);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(40, 100);
    label->setColor(Color3B(0, 0, 0));
    scene->addChild(label);
    draw();
    const Rect area(20, 60, 220, 120);
    // Black text on white gives the plain extent that the shadow and the blur are measured against
    // later.
    const Ink text = inkIn(area, kWhite);
    ASSERT_GT(text.count, 100);

    label->setColor(Color3B(255, 255, 255));  // white on white: only the effects show
    draw();
    EXPECT_EQ(inkIn(area, kWhite).count, 0);

    label->enableShadow(Point(4, -4), 1.f, 0);
    draw();
    Ink shadow = inkIn(area, kWhite);
    EXPECT_GT(shadow.count, 100);
    EXPECT_NEAR(shadow.minY, text.minY - 4, 1);  // moved by the offset, y up
    EXPECT_NEAR(shadow.maxX, text.maxX + 4, 1);

    // The effects are tried one at a time, so that the ink found can belong to only one of them.
    label->disableShadow();
    label->enableStroke(Color3B(0, 0, 255), 2);
    draw();
    Ink stroke = inkIn(area, kWhite);
    EXPECT_GT(stroke.count, 100);
    bool blue = false;
    for (float x = stroke.minX; x <= stroke.maxX && !blue; x += 1)
        for (float y = stroke.minY; y <= stroke.maxY && !blue; y += 1) blue = near(at(x, y), kBlue, 30);
    EXPECT_TRUE(blue);

    // A blurred shadow spreads wider than a sharp one.
    label->disableStroke();
    label->enableShadow(Point(0, 0), 1.f, 6);
    draw();
    // A blur fades out gradually, and the usual tolerance of 40 would take its outer rim for
    // background; 8 keeps it.
    Ink blurred = inkIn(area, kWhite, 8);
    EXPECT_GT(blurred.count, 0);
    // With no offset, any reach beyond the plain text comes from the blur alone.
    EXPECT_LT(blurred.minX, text.minX - 2);
    EXPECT_GT(blurred.maxY, text.maxY + 2);
}

TEST_F(LabelRenderTest, AnUnchangedLabelIsNeverLaidOutAgain) {
    Label* label = Label::create("cached caption 快取", "Tahoma", 24, Size(200, 40), TextHAlignment::Center,
                                 TextVAlignment::Center);
    label->setPosition(160, 120);
    scene->addChild(label);
    draw();
    const unsigned layouts = renderer.getStats().labelLayouts;
    // Kept only to compare identity. A new layout could land at the same address, so the layout
    // counter is checked as well.
    const void* cache = label->getLayoutCache().get();
    ASSERT_NE(cache, nullptr);
    draw();
    draw();
    EXPECT_EQ(renderer.getStats().labelLayouts, layouts);
    EXPECT_EQ(label->getLayoutCache().get(), cache);

    // Moving and fading are not part of the layout; new text is.
    label->setPosition(100, 100);
    label->setOpacity(100);
    draw();
    EXPECT_EQ(renderer.getStats().labelLayouts, layouts);
    label->setString("new text");
    draw();
    draw();
    // Two draws but one more layout: the first lays out the new text and the second reuses it.
    EXPECT_EQ(renderer.getStats().labelLayouts, layouts + 1);
}

TEST_F(LabelRenderTest, BrokenUtf8AndOddSizesDrawWithoutHarm) {
    // \xff and \xfe never occur in UTF-8, and \xe4\xb8 is a three-byte character cut off after
    // two, so both invalid and incomplete sequences are covered.
    Label* broken = Label::create(std::string("ok \xff\xfe\xe4\xb8 end"), "Arial", 20);
    broken->setAnchorPoint(Point(0, 0));
    broken->setPosition(10, 10);
    scene->addChild(broken);
    Label* empty = Label::create("", "Arial", 20);
    Label* zero = Label::create("zero", "Arial", 0);
    // Far larger than the 320 x 240 canvas, with a blurred shadow that makes the area to draw
    // larger still.
    Label* huge = Label::create("W", "Arial", 2000);
    huge->enableShadow(Point(1, 1), 1, 3);
    scene->addChild(empty);
    scene->addChild(zero);
    scene->addChild(huge);
    draw();
    // The readable parts around the bad bytes must still be measured and drawn, not the whole text
    // dropped.
    EXPECT_GT(broken->getContentSize().width, 40.f);
    EXPECT_GT(inkIn(Rect(10, 10, broken->getContentSize().width, broken->getContentSize().height)).count, 30);
    EXPECT_EQ(zero->getContentSize(), Size());
}

TEST_F(LabelRenderTest, TextTallerThanAFixedBoxIsCutAtTheBox) {
    // Four lines of size 20 need well over the 30 points the box allows. Being aligned to the top,
    // the excess would run out below the box.
    Label* label = Label::create("line one\nline two\nline three\nline four", "Arial", 20, Size(200, 30),
                                 TextHAlignment::Left, TextVAlignment::Top);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(50, 100);
    scene->addChild(label);
    draw();
    EXPECT_GT(inkIn(Rect(50, 100, 200, 30)).count, 50);
    // Covers y 40 to 99, where lost lines would appear, and stops one point short of the box's
    // lower edge at 100.
    EXPECT_EQ(inkIn(Rect(40, 40, 220, 59)).count, 0);
}

TEST_F(LabelRenderTest, WidgetsDrawThroughTheirChildren) {
    // Buttons and edit boxes are built of scale-9 backgrounds and labels; nothing of them
    // needs drawing of its own.
    Scale9Sprite* background = Scale9Sprite::create();
    // The inner rectangle leaves a 4-point border on each side of the 12 x 12 texture; the one
    // solid colour makes any other colour in the widget the label's ink.
    background->initWithTexture(solidTexture(12, 12, kBlue), Rect(), Rect(4, 4, 4, 4));
    Label* title = Label::create("OK", "Tahoma", 24);
    title->setColor(Color3B(255, 255, 255));
    ControlButton* button = ControlButton::create(title, background);
    button->setPreferredSize(Size(120, 50));
    // Centred here, 120 x 50 covers x 20 to 140 and y 155 to 205, the area searched for the title
    // below.
    button->setPosition(80, 180);
    scene->addChild(button);

    Scale9Sprite* field = Scale9Sprite::create();
    field->initWithTexture(solidTexture(12, 12, kGreen), Rect(), Rect(4, 4, 4, 4));
    EditBox* box = EditBox::create(Size(200, 50), field);
    box->setPosition(160, 80);
    box->setFontColor(Color3B(0, 0, 0));
    box->setText("typed 文字");
    scene->addChild(box);
    draw();

    EXPECT_EQ(at(25, 160), kBlue);  // the button's corner, clear of the title
    Ink titleInk = inkIn(Rect(20, 155, 120, 50), kBlue);
    EXPECT_GT(titleInk.count, 30);
    // Two points in from the corner of the edit box, which spans x 60 to 260 and y 55 to 105, so
    // the text can't cover it.
    EXPECT_EQ(at(62, 57), kGreen);
    EXPECT_GT(inkIn(Rect(60, 55, 200, 50), kGreen).count, 60);
}
