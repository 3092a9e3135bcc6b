/*
 * Draws small scenes into a canvas and checks single pixels, so that placement, clipping,
 * blending, draw order and skipped work are pinned down by what ends up on screen. A test builds
 * nodes under the fixture's scene, calls draw() and samples with at() in design points, whose y
 * runs up, or with canvas.getPixel in frame pixels, whose y runs down. Where pixels cannot tell
 * how the work was done, the renderer's counters and the texture's cached copy are checked
 * instead. The renderer and canvas last for a whole test, so later draws also show what carries
 * over between frames.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ClipSource.h"
#include "unit/engine_render/RenderFixture.h"

using namespace stage;
using namespace rendertest;

namespace {

// Places a plain rectangle by its lower-left corner: (50, 0) with 50 x 100 covers x 50 to 100 and
// y 0 to 100.
ColorLayer* layer(Color4B c, float x, float y, float w, float h) {
    ColorLayer* l = ColorLayer::create(c, w, h);
    l->setPosition(x, y);
    return l;
}

// Gives the sprite a texture of its own in one colour, which matters where conversions are
// counted. The size is cut to whole pixels.
Sprite* solidSprite(Color4B c, float w, float h, Point anchor, Point position) {
    Sprite* s = Sprite::createWithTexture(solidTexture(int(w), int(h), c));
    s->setAnchorPoint(anchor);
    s->setPosition(position);
    return s;
}

// A clipping frame as the toolkit makes one: its lower-left corner in window space is
// the parent's world position of it minus anchor x size; scale is not applied.
class TestScissorFrame : public ColorLayer, public ClipSource {
public:
    // Creates the frame in two steps and hands it to the autorelease pool, so a caller must add it
    // to a parent or retain it to keep it. Ignoring the anchor is switched off, so that drawing
    // places the frame by the same anchor as getClipRect does.
    static TestScissorFrame* create(Color4B c, float w, float h) {
        auto* f = new TestScissorFrame();
        f->initWithColor(c, w, h);
        f->setIgnoreAnchorPointForPosition(false);
        f->autorelease();
        return f;
    }
    // Converts the position through the parent, so the frame's own scale never enters. At (50, 50)
    // in a holder at the origin, with anchor (0, 0) and size 200 x 100, the result is x 50 to 250
    // and y 50 to 150, even at scale 1.5.
    bool getClipRect(Rect& world) const override {
        Point corner = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
        const Size& size = getContentSize();
        world = Rect(corner.x - getAnchorPoint().x * size.width, corner.y - getAnchorPoint().y * size.height,
                     size.width, size.height);
        return true;
    }
};

}  // namespace

TEST_F(RenderTest, ExactFitStretchesTheDesignAreaOverTheFrame) {
    // Halves the fixture's design area, so one point covers 2 x 2 pixels. The 80 x 60 layer fills
    // 160 x 120 pixels at the bottom left, which is x 0 to 159 and rows 120 to 239 counted from
    // the top.
    useFrame(320, 240, 160, 120, ResolutionPolicy::ExactFit);
    scene->addChild(layer(kRed, 0, 0, 80, 60));
    draw();
    EXPECT_EQ(canvas.getWidth(), 320);
    EXPECT_EQ(canvas.getHeight(), 240);
    EXPECT_EQ(canvas.getPixel(2, 237), kRed);    // bottom-left of the frame
    EXPECT_EQ(canvas.getPixel(157, 122), kRed);  // last pixel of the stretched quarter
    EXPECT_EQ(canvas.getPixel(162, 237), kBlack);
    EXPECT_EQ(canvas.getPixel(2, 117), kBlack);
}

TEST_F(RenderTest, ShowAllKeepsTheBordersInTheClearColour) {
    // The smaller ratio wins: 320 / 120 is about 2.67 and 240 / 120 is 2. The area is then 240
    // pixels wide, leaving (320 - 240) / 2 = 40 on either side.
    useFrame(320, 240, 120, 120, ResolutionPolicy::ShowAll);  // scale 2, design at x 40..280
    renderer.setClearColor(Color4B(0, 0, 80, 255));
    scene->addChild(layer(kWhite, 0, 0, 120, 120));
    // Without the cut this layer would cover frame x -60 to 40 and turn the samples at x 20 and 39
    // red.
    scene->addChild(layer(kRed, -50, 0, 50, 120));  // outside the design area: cut off
    draw();
    EXPECT_EQ(canvas.getPixel(20, 120), Color4B(0, 0, 80, 255));
    EXPECT_EQ(canvas.getPixel(39, 120), Color4B(0, 0, 80, 255));
    EXPECT_EQ(canvas.getPixel(40, 120), kWhite);
    EXPECT_EQ(canvas.getPixel(279, 120), kWhite);
    EXPECT_EQ(canvas.getPixel(300, 120), Color4B(0, 0, 80, 255));
}

TEST_F(RenderTest, AnchorsPlaceTheContentAroundThePosition) {
    struct Case {
        Point anchor;
        float left, bottom;  // where a 20 x 20 sprite placed at (100, 100) lands
    };
    // The corner is the position minus anchor x size: anchor (0.5, 0.5) gives 100 - 0.5 x 20 = 90
    // on both axes.
    const Case cases[] = {{{0, 0}, 100, 100}, {{1, 1}, 80, 80}, {{0.5f, 0.5f}, 90, 90}, {{0, 1}, 100, 80}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        scene->addChild(solidSprite(kGreen, 20, 20, c.anchor, Point(100, 100)));
        draw();
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        // The samples sit half a point inside and outside the edges, on pixel centres, so being
        // off by a single pixel fails the test.
        EXPECT_EQ(at(c.left + 0.5f, c.bottom + 0.5f), kGreen);
        EXPECT_EQ(at(c.left + 19.5f, c.bottom + 19.5f), kGreen);
        EXPECT_EQ(at(c.left - 0.5f, c.bottom + 10), kBlack);
        EXPECT_EQ(at(c.left + 20.5f, c.bottom + 10), kBlack);
        EXPECT_EQ(at(c.left + 10, c.bottom - 0.5f), kBlack);
        EXPECT_EQ(at(c.left + 10, c.bottom + 20.5f), kBlack);
    }
}

TEST_F(RenderTest, TextureRowsRunTopDownAndFlipsMirror) {
    Texture2D* tex = quadrantTexture(20, 20, kRed, kGreen, kBlue, kWhite);
    Sprite* plain = Sprite::createWithTexture(tex);
    plain->setAnchorPoint(Point(0, 0));
    plain->setPosition(10, 10);
    Sprite* flipped = Sprite::createWithTexture(tex);
    flipped->setAnchorPoint(Point(0, 0));
    flipped->setPosition(50, 10);
    flipped->setFlipX(true);
    flipped->setFlipY(true);
    // Texture rectangles count y from the top row, unlike node positions, so y 0 picks the upper
    // half.
    Sprite* part = Sprite::createWithTexture(tex, Rect(10, 0, 10, 10));  // the top-right quadrant
    part->setAnchorPoint(Point(0, 0));
    part->setPosition(90, 10);
    scene->addChild(plain);
    scene->addChild(flipped);
    scene->addChild(part);
    draw();
    // The sprite covers 10 to 30 on both axes. As design y runs up, the texture's top row lies at
    // y 30 and its top-left quadrant at x 10 to 20, y 20 to 30.
    EXPECT_EQ(at(15, 25), kRed);  // top-left
    EXPECT_EQ(at(25, 25), kGreen);
    EXPECT_EQ(at(15, 15), kBlue);
    EXPECT_EQ(at(25, 15), kWhite);
    // With both flips the top-left of the sprite shows the texture's bottom-right quadrant, white.
    EXPECT_EQ(at(55, 25), kWhite);  // turned half a circle
    EXPECT_EQ(at(65, 15), kRed);
    EXPECT_EQ(part->getContentSize(), Size(10, 10));
    EXPECT_EQ(at(91, 11), kGreen);
    EXPECT_EQ(at(99, 19), kGreen);
    EXPECT_EQ(at(101, 15), kBlack);
}

TEST_F(RenderTest, ScaleAndClockwiseRotationFollowTheNodeTransform) {
    // The anchor (0, 0.5) puts the pivot in the middle of the bar's left end. Turned, the bar
    // covers x 95 to 105 and y 60 to 100, so a sample above the pivot or to its right must stay
    // black.
    Sprite* bar = solidSprite(kGreen, 40, 10, Point(0, 0.5f), Point(100, 100));
    bar->setRotation(90);  // clockwise: the bar now points down
    Sprite* wide = solidSprite(kBlue, 10, 10, Point(0, 0), Point(200, 100));
    // Scaling works from the anchor, here the left edge: 10 x 3 = 30 points, x 200 to 230, with
    // samples 2 points either side of the end.
    wide->setScaleX(3);
    scene->addChild(bar);
    scene->addChild(wide);
    draw();
    EXPECT_EQ(at(100, 70), kGreen);
    EXPECT_EQ(at(100, 130), kBlack);
    EXPECT_EQ(at(130, 100), kBlack);
    EXPECT_EQ(at(228, 105), kBlue);
    EXPECT_EQ(at(232, 105), kBlack);
}

TEST_F(RenderTest, ZOrderDrawsNegativeChildrenUnderTheirParent) {
    ColorLayer* parent = layer(kRed, 0, 0, 100, 100);
    parent->addChild(layer(kGreen, 0, 0, 50, 100), -1);  // hidden under the parent
    parent->addChild(layer(kBlue, 50, 0, 50, 100), 1);
    scene->addChild(parent);
    // Siblings: the higher z-order wins whatever the order of addition.
    scene->addChild(layer(kWhite, 150, 0, 50, 50), 5);
    scene->addChild(layer(kGreen, 150, 0, 50, 50), 2);
    // Equal z-order: the later one is on top.
    scene->addChild(layer(kBlue, 220, 0, 50, 50));
    scene->addChild(layer(kRed, 220, 0, 50, 50));
    draw();
    EXPECT_EQ(at(25, 50), kRed);
    EXPECT_EQ(at(75, 50), kBlue);
    EXPECT_EQ(at(175, 25), kWhite);
    EXPECT_EQ(at(245, 25), kRed);
}

TEST_F(RenderTest, InvisibleNodesHideTheirWholeSubtree) {
    ColorLayer* parent = layer(kRed, 0, 0, 100, 100);
    parent->addChild(layer(kGreen, 120, 0, 50, 50));
    parent->setVisible(false);
    scene->addChild(parent);
    draw();
    EXPECT_EQ(at(50, 50), kBlack);
    EXPECT_EQ(at(140, 25), kBlack);
}

TEST_F(RenderTest, OpacityAndColourCascadeFromAncestorsThatPassThemOn) {
    struct Case {
        bool cascade;
        std::uint8_t expected;
    };
    // With cascading, white at opacity 128 over the black clear gives about 128 per channel; the
    // tolerance of 1 allows for rounding. Without it the group's opacity stays on the group and
    // the layer is full white.
    for (const Case c : {Case{true, 127}, Case{false, 255}}) {
        scene->removeAllChildren();
        Node* group = Node::create();
        group->setOpacity(128);
        group->setCascadeOpacityEnabled(c.cascade);
        group->addChild(layer(kWhite, 0, 0, 50, 50));
        scene->addChild(group);
        draw();
        EXPECT_NEAR(at(25, 25).r, c.expected, 1) << "cascade " << c.cascade;
    }
    // A tint multiplies the texture's colours; a colour layer is its colour.
    scene->removeAllChildren();
    Sprite* tinted = solidSprite(Color4B(200, 100, 50, 255), 20, 20, Point(0, 0), Point(100, 100));
    // Each channel is multiplied by 128 / 255: 200 becomes about 100, 100 becomes 50 and 50
    // becomes 25.
    tinted->setColor(Color3B(128, 128, 128));
    scene->addChild(tinted);
    draw();
    EXPECT_TRUE(near(at(110, 110), Color4B(100, 50, 25, 255), 1)) << at(110, 110);
}

TEST_F(RenderTest, SpriteOpacityBlendsOverWhatIsBelow) {
    scene->addChild(layer(kBlue, 0, 0, 100, 100));
    Sprite* s = solidSprite(kRed, 50, 50, Point(0, 0), Point(0, 0));
    // 64 / 255 is about a quarter: red gives 64 and the blue below keeps 255 - 64 = 191.
    s->setOpacity(64);
    scene->addChild(s);
    // Here the alpha comes from the colour itself: half white over blue lifts red and green to 128
    // and leaves blue at 255.
    ColorLayer* glass = layer(Color4B(255, 255, 255, 128), 60, 0, 40, 40);
    scene->addChild(glass);
    draw();
    EXPECT_TRUE(near(at(25, 25), Color4B(64, 0, 191, 255))) << at(25, 25);
    EXPECT_TRUE(near(at(80, 20), Color4B(128, 128, 255, 255))) << at(80, 20);
}

TEST_F(RenderTest, ScrollViewsClipTheirContentToTheViewRect) {
    for (bool clipping : {true, false}) {
        scene->removeAllChildren();
        ScrollView* view = ScrollView::create(Size(100, 50));
        view->setPosition(50, 50);
        view->setClippingToBounds(clipping);
        // The content reaches from 50 - 40 = 10 to 310 on both axes, past the four outside
        // samples. The run without clipping proves this, so black in the other run can only come
        // from the clip.
        view->getContainer()->addChild(layer(kGreen, -40, -40, 300, 300));
        scene->addChild(view);
        draw();
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        EXPECT_EQ(at(50.5f, 50.5f), kGreen);
        EXPECT_EQ(at(149.5f, 99.5f), kGreen);
        Color4B outside = clipping ? kBlack : kGreen;
        EXPECT_EQ(at(49.5f, 70), outside);
        EXPECT_EQ(at(150.5f, 70), outside);
        EXPECT_EQ(at(70, 100.5f), outside);
        EXPECT_EQ(at(70, 49.5f), outside);
    }
}

TEST_F(RenderTest, ClipSourcesClipThemselvesAndTheirChildrenInWindowSpace) {
    // 200 x 100 at (50, 50), anchor (0, 0): window x 50 to 250, y 50 to 150.
    Node* holder = Node::create();
    TestScissorFrame* frame = TestScissorFrame::create(Color4B(0, 0, 255, 255), 200, 100);
    frame->setAnchorPoint(Point(0, 0));
    frame->setPosition(50, 50);
    frame->setScale(1.5f);  // scale does not widen the clip
    // The child is scaled with its parent: 50 - 100 x 1.5 = -100 and 50 + 50 x 1.5 = 125. Right of
    // x 125 the frame's own blue shows, which checks that the frame is clipped as well as its
    // child.
    frame->addChild(layer(kGreen, -100, -100, 150, 400));  // world x -100 to 125
    holder->addChild(frame);
    scene->addChild(holder);
    draw();
    EXPECT_EQ(at(50.5f, 100), kGreen);
    EXPECT_EQ(at(49.5f, 100), kBlack);
    EXPECT_EQ(at(200, 100), kBlue);
    EXPECT_EQ(at(249.5f, 149.5f), kBlue);
    // The scaled frame reaches x 350 and y 200, but the clip keeps its unscaled size.
    EXPECT_EQ(at(250.5f, 100), kBlack);
    EXPECT_EQ(at(200, 150.5f), kBlack);
    EXPECT_EQ(at(200, 49.5f), kBlack);
}

TEST_F(RenderTest, NestedClipsIntersect) {
    // Fully transparent, so the frame adds only its clip to the picture.
    TestScissorFrame* outer = TestScissorFrame::create(Color4B(0, 0, 0, 0), 100, 100);
    outer->setAnchorPoint(Point(0, 0));
    outer->setPosition(0, 0);
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setPosition(50, 50);  // overlaps the frame in x 50..100, y 50..100
    // The layer spans -150 to 450, past both clips. The samples at (125, 75) and (75, 125) lie in
    // the view but outside the frame, and (25, 25) lies in the frame but outside the view, so each
    // clip has to do its part.
    view->getContainer()->addChild(layer(kRed, -200, -200, 600, 600));
    outer->addChild(view);
    scene->addChild(outer);
    draw();
    EXPECT_EQ(at(75, 75), kRed);
    EXPECT_EQ(at(125, 75), kBlack);
    EXPECT_EQ(at(75, 125), kBlack);
    EXPECT_EQ(at(25, 25), kBlack);
}

TEST_F(RenderTest, ScaleNineKeepsCornersAndStretchesEdgesWithoutSeams) {
    Texture2D* tex = ninePatchTexture(30, 30, 10, kRed, kGreen, kBlue);
    Scale9Sprite* nine = Scale9Sprite::create();
    // The inner rectangle leaves 10 pixels on each side of the 30 x 30 picture as fixed corners.
    nine->initWithTexture(tex, Rect(), Rect(10, 10, 10, 10));
    // The corners keep their 10 points, so the middle stretches to 101 - 20 = 81 by 61 - 20 = 41.
    nine->setPreferredSize(Size(101, 61));
    nine->setAnchorPoint(Point(0, 0));
    nine->setPosition(20.3f, 20.6f);  // off the pixel grid, where seams would show
    scene->addChild(nine);
    draw();
    EXPECT_EQ(at(25, 25), kRed);
    // The right and upper joins lie at 20.3 + 91 = 111.3 and 20.6 + 51 = 71.6, so this point is in
    // the top-right corner patch, which must not have been stretched.
    EXPECT_EQ(at(115, 76), kRed);
    EXPECT_EQ(at(70, 25), kGreen);
    EXPECT_EQ(at(25, 50), kGreen);
    EXPECT_EQ(at(70, 50), kBlue);
    // Every pixel of a row through the middle is edge or centre colour: no blend at the
    // patch joins.
    for (int x = 22; x < 119; ++x) {
        Color4B c = at(float(x) + 0.5f, 50.5f);
        EXPECT_TRUE(c == kGreen || c == kBlue) << "x " << x << " " << c;
    }
    EXPECT_EQ(at(19.5f, 50), kBlack);
}

TEST_F(RenderTest, TexturesAreConvertedOnceAndShared) {
    Texture2D* tex = solidTexture(8, 8, kRed);
    scene->addChild(solidSprite(kRed, 8, 8, Point(0, 0), Point(0, 0)));
    Sprite* a = Sprite::createWithTexture(tex);
    Sprite* b = Sprite::createWithTexture(tex);
    a->setPosition(30, 30);
    b->setPosition(60, 30);
    scene->addChild(a);
    scene->addChild(b);
    draw();
    draw();
    // The first sprite has its own texture and the other two share one, which makes 2 conversions.
    // Drawing twice must not add to them.
    EXPECT_EQ(renderer.getStats().texturesConverted, 2u);
    EXPECT_TRUE(tex->getRendererCache());
    EXPECT_EQ(renderer.getStats().frames, 2u);
}

TEST_F(RenderTest, ADrawnTextureKeepsOneCopyOfItsPixels) {
    Texture2D* tex = solidTexture(8, 8, kGreen);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(20, 20);
    scene->addChild(s);
    ASSERT_EQ(tex->getPixels().size(), 8u * 8 * 4);
    draw();
    // From here on the renderer's copy is the only one, so nothing may rely on getPixels() of a
    // texture that has been drawn.
    EXPECT_TRUE(tex->getPixels().empty()) << "the straight pixels go once the drawing surface holds them";
    EXPECT_EQ(tex->getWidth(), 8);
    draw();
    EXPECT_EQ(at(20, 20), kGreen);
    EXPECT_EQ(renderer.getStats().texturesConverted, 1u);

    // A texture made in memory cannot be decoded again: after the host recreated its
    // surface it still draws from the one copy left.
    Image image;
    // Four opaque blue pixels, 4 bytes each, for the 2 x 2 image.
    const std::vector<unsigned char> blue = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(image.initWithRawData(blue.data(), 2, 2));
    Texture2D* made = TextureCache::getInstance().addImage(&image, "made-in-memory");
    ASSERT_NE(made, nullptr);
    Sprite* m = Sprite::createWithTexture(made);
    m->setScale(5);
    m->setPosition(60, 60);
    scene->addChild(m);
    draw();
    ASSERT_TRUE(made->getPixels().empty());
    TextureCache::getInstance().reloadAllTextures();
    draw();
    EXPECT_EQ(at(60, 60), kBlue);
    EXPECT_EQ(at(20, 20), kGreen);
    // The cache is a singleton and outlives the test, so the entry is taken out again.
    TextureCache::getInstance().removeTextureForKey("made-in-memory");
}

// A large picture file taken away lets its drawing copy go before the next frame; shown
// again, it is decoded from its file and looks as it did.
TEST_F(RenderTest, AHiddenPictureFileComesBackFromItsFile) {
    const char* dir = std::getenv("VEXO_BUILD_DIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/renderer-hidden-picture.png";
    Canvas source(512, 512);
    source.clear(Color4B(30, 60, 200, 255));
    ASSERT_TRUE(source.saveToPNG(path));
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* texture = cache.addImage(path);
    ASSERT_NE(texture, nullptr);

    // Held in a RefPtr so that the test decides when the sprite goes, rather than the scene or the
    // pool.
    RefPtr<Sprite> hint = Sprite::createWithTexture(texture);
    hint->setPosition(100, 100);
    scene->addChild(hint.get());
    draw();
    const std::vector<Color4B> shown = pixels();
    ASSERT_TRUE(texture->getRendererCache());

    // The scene, this RefPtr and the autorelease pool can each keep the sprite, and through it the
    // texture, in use. All three have to let go before the draw that drops the copy.
    hint->removeFromParent();
    hint.reset();
    AutoreleasePool::getInstance().drain();
    draw();
    EXPECT_FALSE(texture->getRendererCache());
    // Only the drawing copy has gone; the cache still returns the same texture object, so pointers
    // to it stay valid.
    EXPECT_EQ(cache.getTextureForKey(path), texture);
    EXPECT_EQ(at(100, 100), kBlack);

    Sprite* again = Sprite::createWithTexture(cache.addImage(path));
    again->setPosition(100, 100);
    scene->addChild(again);
    draw();
    EXPECT_EQ(maxDifference(shown), 0);
    cache.removeTextureForKey(path);
    std::remove(path.c_str());
}

TEST_F(RenderTest, TheClearIsSkippedOnlyUnderAnOpaqueFullFrameBackdrop) {
    struct Case {
        const char* name;
        // Fills a fresh scene; `skipped` tells whether drawing it once should raise clearsSkipped
        // by one.
        std::function<void(Scene*)> build;
        bool skipped;
    };
    const std::vector<Case> cases = {
        {"opaque backdrop", [](Scene* s) { s->addChild(solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0))); },
         true},
        {"opaque colour layer", [](Scene* s) { s->addChild(layer(kBlue, 0, 0, 320, 240)); }, true},
        {"backdrop behind a child", [](Scene* s) {
             Node* holder = Node::create();
             holder->addChild(solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0)), -1);
             s->addChild(holder);
         }, true},
        {"faded backdrop", [](Scene* s) {
             // The texture is opaque, but at opacity 200 the node is not, so what lies below must
             // be cleared first.
             Sprite* b = solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0));
             b->setOpacity(200);
             s->addChild(b);
         }, false},
        {"see-through picture", [](Scene* s) {
             s->addChild(solidSprite(Color4B(0, 0, 255, 100), 320, 240, Point(0, 0), Point(0, 0)));
         }, false},
        {"short of the edge", [](Scene* s) { s->addChild(solidSprite(kBlue, 320, 239, Point(0, 0), Point(0, 0))); },
         false},
        // Painted over by the backdrop that follows: neither it nor the clear is drawn.
        {"something drawn first", [](Scene* s) {
             s->addChild(layer(kRed, 10, 10, 20, 20));
             s->addChild(solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0)));
         }, true},
        {"something under a clipped cover", [](Scene* s) {
             // The clip is as large as the frame, yet a cover inside a clip does not count, so the
             // clear still runs.
             s->addChild(layer(kRed, 10, 10, 20, 20));
             ScrollView* clip = ScrollView::create(Size(320, 240));
             clip->getContainer()->addChild(solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0)));
             s->addChild(clip);
         }, false},
    };
    for (const Case& c : cases) {
        scene = Scene::create();
        c.build(scene.get());
        // Leaves a colour that none of the cases draws, so a clear skipped wrongly shows up as
        // green.
        canvas.clear(kGreen);
        // The counter adds up over the renderer's life, so only the difference made by this draw
        // counts.
        const unsigned before = renderer.getStats().clearsSkipped;
        draw();
        EXPECT_EQ(renderer.getStats().clearsSkipped - before, c.skipped ? 1u : 0u) << c.name;
        // Nothing of what was there before shows through.
        EXPECT_FALSE(near(at(319.5f, 0.5f), kGreen, 0)) << c.name;
        // The top-left pixel lies in the row that the 239-point sprite leaves bare, so only the
        // clear can remove the green there.
        EXPECT_FALSE(near(at(0.5f, 239.5f), kGreen, 0)) << c.name;
    }
    // Only the cover is drawn of a scene that it paints over, and what it covers stays unseen.
    scene = Scene::create();
    scene->addChild(layer(kRed, 10, 10, 20, 20));
    Sprite* cover = solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0));
    scene->addChild(cover);
    scene->addChild(layer(kGreen, 100, 100, 20, 20));
    draw();
    // The cover and the green layer above it; the red layer is passed over. This counter is per
    // frame, unlike clearsSkipped: the next draw reports 3, not 5.
    EXPECT_EQ(renderer.getStats().nodesDrawn, 2u);
    EXPECT_EQ(at(20, 20), kBlue);
    EXPECT_EQ(at(110, 110), kGreen);
    // Once the cover lets anything through, everything is drawn again.
    cover->setOpacity(254);
    draw();
    EXPECT_EQ(renderer.getStats().nodesDrawn, 3u);

    // Borders of a letterboxed frame are the clear colour's, whatever the scene draws.
    useFrame(320, 300, 320, 240, ResolutionPolicy::ShowAll);
    // The scale is the smaller of 320 / 320 and 300 / 240, so 1, which leaves (300 - 240) / 2 = 30
    // rows above and below. The sprite covers the design area but not the frame, so the clear must
    // run.
    scene = Scene::create();
    scene->addChild(solidSprite(kBlue, 320, 240, Point(0, 0), Point(0, 0)));
    canvas.clear(kGreen);
    const unsigned before = renderer.getStats().clearsSkipped;
    draw();
    EXPECT_EQ(renderer.getStats().clearsSkipped, before);
    EXPECT_EQ(canvas.getPixel(0, 0), kBlack);
}

TEST_F(RenderTest, TransitionsBlendTheirScenesByProgress) {
    struct Case {
        bool crossFade;
        int framesIn;
    };
    const Case cases[] = {{true, 30}, {false, 15}, {false, 45}};
    for (const Case& c : cases) {
        Director* director = Director::getInstance();
        // Each case starts from a reset director, so no scene or transition is left from the one
        // before; the view is set again before a scene runs.
        director->reset();
        director->setOpenGLView(GLView::getInstance());
        Scene* out = Scene::create();
        out->addChild(layer(kRed, 0, 0, 320, 240));
        // Not handed to the transition until after a frame has run, so the RefPtr keeps it alive
        // until then.
        RefPtr<Scene> in = Scene::create();
        in->addChild(layer(kBlue, 0, 0, 320, 240));
        director->runWithScene(out);
        frames(1);
        TransitionScene* t = c.crossFade ? TransitionScene::createCrossFade(1.0f, in.get())
                                         : TransitionScene::createFade(1.0f, in.get(), Color3B(0, 0, 0));
        director->replaceScene(t);
        frames(c.framesIn);
        ASSERT_EQ(director->getRunningScene(), t);
        // The expected colour follows from the progress read back, not from the frame count, so
        // the exact step does not matter. The bounds keep it away from the ends, where one scene
        // alone would show and the blend would go untested.
        const float p = t->getProgress();
        ASSERT_GT(p, 0.1f);
        ASSERT_LT(p, 0.9f);
        ASSERT_TRUE(renderer.renderRunningScene(canvas));
        Color4B got = canvas.getPixel(160, 120);
        Color4B want;
        if (c.crossFade) {
            // At p = 0.25 this gives red 191 and blue 64; adding 0.5 rounds instead of cutting
            // off.
            want = Color4B(std::uint8_t(255 * (1 - p) + 0.5f), 0, std::uint8_t(255 * p + 0.5f), 255);
        } else if (p < 0.5f) {
            // A fade goes through its colour, black here, in two halves: the old scene is gone at
            // p = 0.5. At p = 0.25 red is at half, 128.
            want = Color4B(std::uint8_t(255 * (1 - 2 * p) + 0.5f), 0, 0, 255);
        } else {
            // The second half brings in the new scene: at p = 0.75, 2 x 0.75 - 1 = 0.5 gives blue
            // 128.
            want = Color4B(0, 0, std::uint8_t(255 * (2 * p - 1) + 0.5f), 255);
        }
        EXPECT_TRUE(near(got, want, 3)) << "progress " << p << " got " << got << " want " << want;
    }
}

TEST_F(RenderTest, NothingToDrawIsAFailureThatLeavesTheCanvasAlone) {
    EXPECT_FALSE(renderer.render(nullptr, *GLView::getInstance(), canvas));
    EXPECT_FALSE(renderer.renderRunningScene(canvas));  // the director runs no scene
    // A frame without area gives the canvas no size to take, so the render fails even with a scene
    // present.
    useFrame(0, 0, 320, 240, ResolutionPolicy::ExactFit);
    EXPECT_FALSE(renderer.render(scene.get(), *GLView::getInstance(), canvas));
    // The canvas was never sized before these calls, so it still being invalid shows that none of
    // the failures allocated a surface.
    EXPECT_FALSE(canvas.isValid());
}

TEST_F(RenderTest, DegenerateTransformsAndEmptyNodesDrawNothing) {
    Sprite* flat = solidSprite(kRed, 20, 20, Point(0, 0), Point(10, 10));
    // A zero scale makes a transform without an inverse. Cairo puts a context given such a matrix
    // into a lasting error state, which is why the test draws again afterwards.
    flat->setScaleY(0);
    scene->addChild(flat);
    scene->addChild(Sprite::create());  // no texture
    scene->addChild(Scale9Sprite::create());
    Sprite* small = solidSprite(kGreen, 20, 20, Point(0, 0), Point(50, 10));
    // 20 x 0.001 leaves 0.02 of a point, far less than a pixel, but the transform can still be
    // inverted.
    small->setScale(0.001f);
    scene->addChild(small);
    draw();
    EXPECT_EQ(at(20, 20), kBlack);
    // The renderer still works after them.
    scene->addChild(layer(kBlue, 100, 100, 10, 10));
    draw();
    EXPECT_EQ(at(105, 105), kBlue);
}
