// Clipping of the scissor frame and the cover flow: their window rectangle, and the
// renderer cutting their drawing to it.

#include <string>

#include "Classes/toolkit/FScissorFrame.h"
#include "Classes/toolkit/FTinyCoverFlow.h"
#include "engine/director/GLView.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "unit/engine/EngineFixture.h"

using namespace stage;

namespace {

// Black doubles as the expected colour of any pixel that nothing has been drawn on.
const Color4B kBlack(0, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

// x and y give the lower-left corner, relative to the parent the layer is added to.
ColorLayer* block(Color4B c, float x, float y, float w, float h) {
    ColorLayer* l = ColorLayer::create(c, w, h);
    l->setPosition(x, y);
    return l;
}

// One cover, centred on its position and far larger than the view.
class BigCover : public FTinyCoverFlowDataSourceDelegate {
public:
    // The layer runs from -500 to 500 on both axes around the cover's own origin, so it reaches
    // past the 200 x 100 flow on all four sides. An edge seen in the picture therefore comes from
    // the clip and not from the cover.
    Node* FTCFDataSourceNodeAtIndex(FTinyCoverFlow*, unsigned) override {
        Node* cover = Node::create();
        cover->addChild(block(kGreen, -500, -500, 1000, 1000));
        return cover;
    }
    unsigned FTCFDataSourceNodeCount(FTinyCoverFlow*) override { return 1; }
    void FTCFDelegateNodeWillRemove(FTinyCoverFlow*, Node*, unsigned) override {}
};

}  // namespace

class ScissorTest : public stagetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
    }
    // A failed ASSERT returns from this helper alone. The calling test carries on, but is still
    // marked as failed.
    void draw() { ASSERT_TRUE(renderer.render(scene.get(), *GLView::getInstance(), canvas)); }
    // Takes a point in scene coordinates, converts it to the frame and drops the fraction to get a
    // pixel. The tests sample half a point to either side of an edge, such as 49.5 and 50.5, to
    // stay off the border itself.
    Color4B at(float x, float y) const {
        Point p = GLView::getInstance()->convertToFrame(Point(x, y));
        return canvas.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Renderer renderer;
    Canvas canvas;
    RefPtr<Scene> scene;
};

TEST_F(ScissorTest, TheClipIsTheLayoutBoxInWindowSpaceWithoutScale) {
    struct Case {
        const char* name;
        Point anchor, position, parentPosition;
        float scale, parentScale;
        Rect expected;
    };
    // The origin follows anchor, position and parents, while the size stays 200 x 100. Anchored in
    // the middle, the left edge is 150 - 0.5 * 200 = 50, and the frame's own scale of 2 leaves
    // that unchanged. A parent scale of 2 moves the origin from 50 to 100 but does not widen the
    // box.
    const Case cases[] = {
        {"200 x 100 at (50, 50), anchor (0, 0)", {0, 0}, {50, 50}, {0, 0}, 1, 1, Rect(50, 50, 200, 100)},
        {"anchored in the middle", {0.5f, 0.5f}, {150, 100}, {0, 0}, 1, 1, Rect(50, 50, 200, 100)},
        {"inside a moved parent", {0, 0}, {50, 50}, {10, 20}, 1, 1, Rect(60, 70, 200, 100)},
        {"scaled itself", {0.5f, 0.5f}, {150, 100}, {0, 0}, 2, 1, Rect(50, 50, 200, 100)},
        {"inside a scaled parent", {0, 0}, {50, 50}, {0, 0}, 1, 2, Rect(100, 100, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is never added to the scene, so the rectangle has to come from the parent
        // chain alone.
        Node* parent = Node::create();
        parent->setPosition(c.parentPosition);
        parent->setScale(c.parentScale);
        FScissorFrame* frame = FScissorFrame::create(200, 100);
        frame->setAnchorPoint(c.anchor);
        frame->setPosition(c.position);
        frame->setScale(c.scale);
        parent->addChild(frame);
        Rect clip;
        ASSERT_TRUE(frame->getClipRect(clip));
        EXPECT_EQ(clip, c.expected);
    }
}

TEST_F(ScissorTest, AFrameWithoutColourIsTransparentBlackAndHonoursItsAnchor) {
    FScissorFrame* frame = FScissorFrame::create(200, 100);
    EXPECT_EQ(frame->getFillColor(), Color4B(0, 0, 0, 0));
    EXPECT_FALSE(frame->isIgnoreAnchorPointForPosition());
    FScissorFrame* tinted = FScissorFrame::create(Color4B(1, 2, 3, 4), 10, 20);
    EXPECT_EQ(tinted->getFillColor(), Color4B(1, 2, 3, 4));
    EXPECT_EQ(tinted->getContentSize(), Size(10, 20));
}

TEST_F(ScissorTest, TheRendererCutsTheFrameAndItsChildrenToTheClip) {
    FScissorFrame* frame = FScissorFrame::create(kBlue, 200, 100);
    frame->setAnchorPoint(Point(0, 0));
    frame->setPosition(50, 50);
    // Vertically the child spans world y -50 to 350, so it overshoots the frame's left, top and
    // bottom edges but leaves its right part, from x 100 to 250, uncovered and blue.
    frame->addChild(block(kGreen, -100, -100, 150, 400));  // world x -50 to 100
    scene->addChild(frame);
    draw();
    EXPECT_EQ(at(50.5f, 100), kGreen);
    EXPECT_EQ(at(99.5f, 149.5f), kGreen);
    EXPECT_EQ(at(49.5f, 100), kBlack);
    EXPECT_EQ(at(75, 150.5f), kBlack);
    EXPECT_EQ(at(75, 49.5f), kBlack);
    EXPECT_EQ(at(200, 100), kBlue);
    EXPECT_EQ(at(250.5f, 100), kBlack);

    // Hiding the frame must take its child along, and the second render must leave nothing of the
    // first one on the canvas.
    frame->setVisible(false);
    draw();
    EXPECT_EQ(at(75, 100), kBlack);
    EXPECT_EQ(at(200, 100), kBlack);
}

TEST_F(ScissorTest, TheCoverFlowCutsItsItemsToItsBox) {
    BigCover source;
    FTinyCoverFlow* flow = FTinyCoverFlow::create(Size(200, 100), &source);
    flow->setPosition(150, 100);  // lower-left (50, 50)
    scene->addChild(flow);
    draw();
    // Two opposite corners just inside the box are green, then one point just beyond each of the
    // four sides is black.
    EXPECT_EQ(at(50.5f, 50.5f), kGreen);
    EXPECT_EQ(at(249.5f, 149.5f), kGreen);
    EXPECT_EQ(at(49.5f, 100), kBlack);
    EXPECT_EQ(at(250.5f, 100), kBlack);
    EXPECT_EQ(at(150, 150.5f), kBlack);
    EXPECT_EQ(at(150, 49.5f), kBlack);
}
