// Small scenes rendered at 320 x 240 and compared with committed reference pictures.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ClipSource.h"
#include "golden/render/GoldenImage.h"
#include "unit/engine_render/RenderFixture.h"

using namespace stage;
using namespace rendertest;

namespace {

constexpr Color4B kPanel{40, 44, 52, 255};

// The position is the corner of the rectangle, not its middle, which is why marker() takes off
// half its size.
ColorLayer* layer(Color4B c, float x, float y, float w, float h) {
    ColorLayer* l = ColorLayer::create(c, w, h);
    l->setPosition(x, y);
    return l;
}

// A 3 x 3 marker centred on a point, to show where positions are.
ColorLayer* marker(float x, float y) { return layer(Color4B(255, 255, 0, 255), x - 1.5f, y - 1.5f, 3, 3); }

// Four different colours make a turn or a mirroring visible: red top left, green top right, blue
// bottom left, near white bottom right.
Texture2D* quadrants() {
    return quadrantTexture(30, 30, Color4B(230, 60, 60, 255), Color4B(60, 200, 90, 255), Color4B(70, 110, 240, 255),
                           Color4B(240, 240, 240, 255));
}

Sprite* sprite(Texture2D* tex, Point anchor, Point position) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint(anchor);
    s->setPosition(position);
    return s;
}

// A button-like picture: rounded corners, a light rim and a vertical gradient.
Texture2D* buttonTexture() {
    const int size = 24, radius = 8;
    // Each pixel centre is measured from the nearest point of the inner square 8..16, which rounds
    // only the corners. Pixel (0, 0) is about 10.6 from (8, 8) and stays transparent; pixel (12,
    // 0) is 7.5 from (12.5, 8), between 6 and 8, and belongs to the rim; pixel (12, 12) has
    // distance 0 and gets the gradient.
    return makeTexture(size, size, [=](int x, int y) {
        float cx = std::clamp(float(x) + 0.5f, float(radius), float(size - radius));
        float cy = std::clamp(float(y) + 0.5f, float(radius), float(size - radius));
        float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
        if (d > radius) return Color4B(0, 0, 0, 0);
        if (d > radius - 2) return Color4B(250, 250, 250, 255);
        // The last row gives 200 - 23 * 5 = 85, so the value stays within a byte.
        auto shade = static_cast<std::uint8_t>(200 - y * 5);
        return Color4B(30, shade, 120, 255);
    });
}

Label* label(const std::string& text, float size, Point position, Point anchor = Point(0, 0)) {
    Label* l = Label::create(text, "Tahoma", size);
    l->setAnchorPoint(anchor);
    l->setPosition(position);
    return l;
}

// A coloured layer that is also a clip source: it draws its own background and reports the same
// rectangle, in world coordinates, as the limit for clipping.
class TestScissorFrame : public ColorLayer, public ClipSource {
public:
    static TestScissorFrame* create(Color4B c, float w, float h) {
        auto* f = new TestScissorFrame();
        f->initWithColor(c, w, h);
        // The anchor has to count for the position, because getClipRect subtracts it; otherwise
        // background and clip could part.
        f->setIgnoreAnchorPointForPosition(false);
        f->autorelease();
        return f;
    }
    bool getClipRect(Rect& world) const override {
        // The position is in the parent's coordinates, so the parent converts it; a frame without
        // a parent uses it as it is.
        Point corner = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
        const Size& size = getContentSize();
        // Only the corner is converted and the size is taken unchanged, so the rectangle fits a
        // frame that is neither scaled nor turned, as in the test below.
        world = Rect(corner.x - getAnchorPoint().x * size.width, corner.y - getAnchorPoint().y * size.height,
                     size.width, size.height);
        return true;
    }
};

}  // namespace

// The base fixture supplies the scene, the renderer and the canvas. A test fills the scene and
// calls expectGolden last, since that is what draws it.
class GoldenRender : public RenderTest {
protected:
    void expectGolden(const std::string& name) {
        draw();
        EXPECT_TRUE(GoldenImage::matches(canvas, name));
    }
};

TEST_F(GoldenRender, AnchorsAndZOrder) {
    scene->addChild(layer(kPanel, 0, 0, 320, 240));
    // Top row: the same picture placed at the yellow marks with five anchors.
    const Point anchors[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}, {1, 0}};
    Texture2D* tex = quadrants();
    for (int i = 0; i < 5; ++i) {
        Point at(40 + 60 * i, 180);
        scene->addChild(sprite(tex, anchors[i], at));
        // The marks get z 10 so that they lie over the pictures and show where each anchor ended
        // up.
        scene->addChild(marker(at.x, at.y), 10);
    }
    // Bottom left: z-order among siblings (added 2, 1, 3) and a parent with children under
    // (z -1, peeking out left) and over (z 1, right) itself.
    const Color4B stack[] = {{200, 80, 80, 255}, {80, 200, 80, 255}, {80, 80, 200, 255}};
    const int z[] = {2, 1, 3};
    // Steps of 18 with sides of 50 leave overlaps of 32 x 32, where the order shows: the green
    // layer (z 1) lies lowest, then red (2), then blue (3), although red was added first.
    for (int i = 0; i < 3; ++i) scene->addChild(layer(stack[i], 20 + 18 * i, 30 + 18 * i, 50, 50), z[i]);
    ColorLayer* parent = layer(Color4B(220, 220, 220, 255), 130, 40, 50, 50);
    // This child spans x -15 to 25 of its parent, so 15 units stick out on the left and the rest
    // is covered; the next spans 25 to 65 and sticks out 15 on the right.
    parent->addChild(layer(Color4B(230, 120, 30, 255), -15, 10, 40, 30), -1);
    parent->addChild(layer(Color4B(30, 160, 230, 255), 25, 10, 40, 30), 1);
    ColorLayer* hidden = layer(Color4B(255, 0, 255, 255), 0, 0, 50, 50);
    hidden->setVisible(false);
    // As large as the parent and above the other children: if invisible nodes were drawn, magenta
    // would cover the parent.
    parent->addChild(hidden, 5);
    scene->addChild(parent);
    // Bottom right: turned, scaled, mirrored, and tinted at half opacity over stripes.
    Sprite* turned = sprite(tex, Point(0.5f, 0.5f), Point(225, 95));
    turned->setRotation(30);
    scene->addChild(turned);
    Sprite* scaled = sprite(tex, Point(0, 0), Point(255, 75));
    scaled->setScale(1.5f);
    // The mirroring swaps the columns, so green and near white appear on the left, on a picture
    // grown from 30 to 45 units a side.
    scaled->setFlipX(true);
    scene->addChild(scaled);
    // The stripes reach from x 206 to 248 and the faded sprite from 205 to 235, so its half
    // opacity is seen both over white and over the panel.
    for (int i = 0; i < 4; ++i) scene->addChild(layer(Color4B(255, 255, 255, 255), 206 + 12 * i, 15, 6, 40));
    Sprite* faded = sprite(tex, Point(0, 0), Point(205, 20));
    faded->setColor(Color3B(255, 160, 0));
    faded->setOpacity(128);
    scene->addChild(faded);
    expectGolden("anchors_zorder");
}

TEST_F(GoldenRender, ScaleNineSprites) {
    scene->addChild(layer(kPanel, 0, 0, 320, 240));
    Texture2D* button = buttonTexture();
    struct Item {
        Size size;
        Point position;
        std::uint8_t opacity;
        Color3B tint;
    };
    // One wide and one tall size, one below the two corners' 8 + 8 = 16, one at half opacity and
    // one tinted.
    const Item items[] = {
        {{200, 50}, {110, 200}, 255, Color3B::white()},
        {{60, 120}, {250, 150}, 255, Color3B::white()},
        {{14, 14}, {175, 120}, 255, Color3B::white()},  // smaller than its corners
        {{120, 40}, {80, 120}, 128, Color3B::white()},
        {{120, 40}, {80, 70}, 255, Color3B(255, 140, 140)},
    };
    for (const Item& it : items) {
        Scale9Sprite* s = Scale9Sprite::create();
        // The inner rectangle starts at 8 and is 8 wide, leaving 24 - 8 - 8 = 8 on the far side as
        // well: the corner radius of the button picture.
        s->initWithTexture(button, Rect(), Rect(8, 8, 8, 8));
        s->setPreferredSize(it.size);
        s->setPosition(it.position);
        s->setOpacity(it.opacity);
        s->setColor(it.tint);
        scene->addChild(s);
    }
    // Patch colours made plain: red corners keep 10 x 10, green edges stretch one way.
    Scale9Sprite* plain = Scale9Sprite::create();
    plain->initWithTexture(
        ninePatchTexture(30, 30, 10, Color4B(220, 50, 50, 255), Color4B(50, 180, 70, 255), Color4B(60, 90, 220, 255)),
        Rect(), Rect(10, 10, 10, 10));
    // With 10 taken by the corners at both ends, the centre stretches from 10 x 10 to 70 x 40.
    plain->setPreferredSize(Size(90, 60));
    plain->setAnchorPoint(Point(0, 0));
    plain->setPosition(160, 20);
    scene->addChild(plain);
    expectGolden("scale9");
}

TEST_F(GoldenRender, LabelBoxesAndAlignment) {
    scene->addChild(layer(kPanel, 0, 0, 320, 240));
    const TextHAlignment hs[] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
    const TextVAlignment vs[] = {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Columns start at 8, 112 and 216 and rows at 164, 88 and 12, which leaves gaps of 8
            // around the 96 x 68 boxes. As y grows upwards, row 0 is the top one.
            const float x = 8 + col * 104, y = 164 - row * 76;
            // The box has the label's own position and size, so the picture shows the text's place
            // within it.
            scene->addChild(layer(Color4B(90, 96, 110, 255), x, y, 96, 68));
            Label* l = Label::create("Ab 中文", "Tahoma", 16, Size(96, 68), hs[col], vs[row]);
            l->setAnchorPoint(Point(0, 0));
            l->setPosition(x, y);
            scene->addChild(l);
        }
    }
    expectGolden("label_box");
}

TEST_F(GoldenRender, LabelShadowStrokeChineseAndLatin) {
    scene->addChild(layer(Color4B(235, 235, 225, 255), 0, 0, 320, 240));
    Label* stroked = label("確定要刪除所選取的影片?", 22, Point(10, 200));
    stroked->setColor(Color3B(255, 255, 255));
    stroked->enableStroke(Color3B(200, 30, 30), 1);
    scene->addChild(stroked);

    Label* shadowed = label("Shadow 陰影", 24, Point(10, 150));
    shadowed->setColor(Color3B(40, 90, 200));
    // The negative y moves the shadow down, as y grows upwards.
    shadowed->enableShadow(Point(3, -3), 0.6f, 0);
    scene->addChild(shadowed);

    Label* soft = label("Blur 模糊", 24, Point(190, 150));
    soft->setColor(Color3B(255, 255, 255));
    soft->enableShadow(Point(2, -2), 0.9f, 4);
    scene->addChild(soft);

    Label* both = Label::create("Arial stroke and shadow", "Arial", 18);
    both->setAnchorPoint(Point(0, 0));
    both->setPosition(10, 110);
    both->setColor(Color3B(250, 210, 40));
    both->enableStroke(Color3B(0, 0, 0), 1);
    both->enableShadow(Point(2, -2), 0.5f, 2);
    scene->addChild(both);

    Label* wrapped = Label::create("是否確定離開? 這段文字會在方框內自動換行。", "Tahoma", 18, Size(150, 80),
                                   TextHAlignment::Center, TextVAlignment::Center);
    wrapped->setAnchorPoint(Point(0, 0));
    wrapped->setPosition(10, 15);
    wrapped->setColor(Color3B(20, 20, 20));
    // Added before the text with the same z, so that it lies behind; its rectangle is the label's
    // 150 x 80 wrapping box.
    scene->addChild(layer(Color4B(200, 200, 190, 255), 10, 15, 150, 80));
    scene->addChild(wrapped);

    Label* faded = Label::create("Opacity 半透明", "Helvetica", 20);
    faded->setAnchorPoint(Point(0, 0));
    faded->setPosition(175, 60);
    faded->setColor(Color3B(0, 0, 0));
    faded->setOpacity(100);
    scene->addChild(faded);

    Label* turned = label("Turned 旋轉", 16, Point(245, 30), Point(0.5f, 0.5f));
    turned->setColor(Color3B(120, 40, 160));
    turned->setRotation(-20);
    scene->addChild(turned);
    expectGolden("label_effects");
}

TEST_F(GoldenRender, ClippedContainers) {
    // Stripes behind everything, so that the clip edges show.
    for (int i = 0; i < 16; ++i)
        scene->addChild(layer(i % 2 ? Color4B(60, 60, 60, 255) : Color4B(90, 90, 90, 255), i * 20.f, 0, 20, 240));

    // A list scrolled part of the way: rows cut at the view's top and bottom.
    ScrollView* view = ScrollView::create(Size(120, 150));
    view->setPosition(20, 40);
    view->setDirection(ScrollView::Direction::Vertical);
    Node* container = view->getContainer();
    // Twice the view's height, room for ten rows of 30.
    container->setContentSize(Size(120, 300));
    for (int row = 0; row < 10; ++row) {
        // At row 9 the colour parts reach 228 and 110, still within a byte. Bars of 26 in a pitch
        // of 30 leave gaps of 4.
        container->addChild(layer(Color4B(40, 120 + row * 12, 200 - row * 10, 255), 4, row * 30.f + 2, 112, 26));
        Label* l = Label::create("項目 Row " + std::to_string(row), "Arial", 14);
        l->setAnchorPoint(Point(0, 0.5f));
        l->setPosition(10, row * 30.f + 15);
        container->addChild(l);
    }
    // The view shows the content from 85 to 235. Row 2 covers 62 to 88 and keeps 3 units at the
    // bottom; row 7 covers 212 to 238 and loses 3 at the top.
    view->setContentOffset(Point(0, -85));
    scene->addChild(view);

    // A clipping frame holding a turned picture and a label both larger than it.
    TestScissorFrame* frame = TestScissorFrame::create(Color4B(20, 20, 60, 200), 130, 100);
    frame->setAnchorPoint(Point(0, 0));
    frame->setPosition(170, 70);
    // (65, 50) is the middle of the 130 x 100 frame; scaled by 5 the picture is 150 a side and
    // runs over the frame's edges.
    Sprite* big = sprite(quadrants(), Point(0.5f, 0.5f), Point(65, 50));
    big->setScale(5);
    big->setRotation(20);
    frame->addChild(big);
    // Starting at -20, the text is cut on the left as well as on the right.
    Label* wide = label("裁切 clipped text runs past the edge", 18, Point(-20, 10));
    frame->addChild(wide);
    scene->addChild(frame);
    // The marks show two opposite corners of the clip, (170, 70) and (170 + 130, 70 + 100). They
    // are children of the scene, so the frame does not cut them.
    scene->addChild(marker(170, 70), 5);
    scene->addChild(marker(300, 170), 5);
    expectGolden("clip");
}

TEST_F(GoldenRender, ShowAllWithBorders) {
    // The scale is the smaller of 320 / 200 and 240 / 200, so 1.2: the design area becomes 240 x
    // 240 with a border of 40 pixels on the left and right.
    useFrame(320, 240, 200, 200, ResolutionPolicy::ShowAll);
    renderer.setClearColor(Color4B(0, 0, 0, 255));
    scene->addChild(layer(Color4B(70, 70, 90, 255), 0, 0, 200, 200));
    Texture2D* tex = quadrants();
    // Pictures in two opposite corners show that the design area reaches its edges and is not cut
    // there.
    scene->addChild(sprite(tex, Point(0, 0), Point(0, 0)));
    scene->addChild(sprite(tex, Point(1, 1), Point(200, 200)));
    scene->addChild(label("show-all 置中", 20, Point(100, 100), Point(0.5f, 0.5f)));
    scene->addChild(layer(Color4B(255, 0, 0, 255), -40, 90, 40, 20));  // outside: not drawn
    expectGolden("show_all");
}

// These tests run scenes through the director instead of filling the fixture's scene, so they
// render whatever the director is running.
class GoldenTransition : public GoldenRender {
protected:
    // Runs a scene, starts the transition to another and steps `frames` frames into it.
    TransitionScene* midway(bool crossFade, int steps) {
        Director* director = Director::getInstance();
        Scene* out = Scene::create();
        out->addChild(layer(Color4B(200, 70, 60, 255), 0, 0, 320, 240));
        out->addChild(label("Out 離開", 36, Point(30, 140)));
        director->runWithScene(out);
        // The outgoing scene gets a frame of its own before it is replaced, so the transition
        // starts from a running scene.
        frames(1);
        Scene* in = Scene::create();
        in->addChild(layer(Color4B(40, 90, 200, 255), 0, 0, 320, 240));
        in->addChild(label("In 進入", 36, Point(150, 40)));
        TransitionScene* t = crossFade ? TransitionScene::createCrossFade(1.f, in)
                                       : TransitionScene::createFade(1.f, in, Color3B(0, 0, 0));
        director->replaceScene(t);
        // The transition lasts 1 second, so at 60 frames a second 30 steps reach 0.5 and 15 reach
        // 0.25.
        frames(steps);
        return t;
    }
    void expectRunningGolden(const std::string& name) {
        ASSERT_TRUE(renderer.renderRunningScene(canvas));
        EXPECT_TRUE(GoldenImage::matches(canvas, name));
    }
};

TEST_F(GoldenTransition, CrossFadeHalfway) {
    TransitionScene* t = midway(true, 30);
    // Still the transition itself, not yet the incoming scene. Checking this and the progress
    // before the picture tells a timing error from a drawing error.
    ASSERT_EQ(Director::getInstance()->getRunningScene(), t);
    ASSERT_NEAR(t->getProgress(), 0.5f, 0.05f);
    expectRunningGolden("transition_crossfade");
}

TEST_F(GoldenTransition, FadeAQuarterIn) {
    TransitionScene* t = midway(false, 15);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), t);
    // The margin of 0.05 is three frames of the 60, enough for a frame spent on starting.
    ASSERT_NEAR(t->getProgress(), 0.25f, 0.05f);
    expectRunningGolden("transition_fade");
}
