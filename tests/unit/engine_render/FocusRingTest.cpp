/*
 * Checks the outline that the focus manager shows around a focused node, by drawing a black scene
 * with one focusable target and sampling pixels beside and inside it. The fixture runs the scene
 * for one frame first, and the tests then switch the ring through the director's focus manager
 * before drawing.
 */
#include "engine/input/FocusManager.h"
#include "engine/nodes/ColorLayer.h"
#include "unit/engine_render/RenderFixture.h"

using namespace stage;
using rendertest::RenderTest;

namespace {

class FocusRingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene->addChild(ColorLayer::create(Color4B(0, 0, 0, 255)));
        target = Node::create();
        target->setFocusable(true);
        target->setContentSize(Size(100, 60));
        target->setPosition(110, 90);
        scene->addChild(target);
        Director::getInstance()->runWithScene(scene.get());
        frames(1);
    }
    static FocusManager& focus() { return *Director::getInstance()->getFocusManager(); }

    // Held by the scene graph, not by this pointer, so leave it alone after removeFromParent.
    Node* target = nullptr;
};

TEST_F(FocusRingTest, ShowsOnlyOnceAKeyWasUsedAndMarksTheFrame) {
    draw();
    const auto before = pixels();
    // Just outside the target's left edge, where the ring runs.
    EXPECT_TRUE(near(at(106, 120), rendertest::kBlack));

    // Empties the damage flag left by earlier frames, so the next reading reflects the ring alone.
    Director::getInstance()->takeFrameDamage();
    focus().setRingShown(true);
    EXPECT_TRUE(Director::getInstance()->takeFrameDamage());
    draw();
    const Color4B ring = at(106, 120);
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 100);
    // Inside the target nothing changed: the ring is an outline.
    EXPECT_TRUE(near(at(160, 120), rendertest::kBlack));

    focus().setRingShown(false);
    draw();
    EXPECT_EQ(maxDifference(before), 0);
}

TEST_F(FocusRingTest, FollowsTheTargetAndGoesWithIt) {
    focus().setRingShown(true);
    target->setPosition(10, 10);
    draw();
    EXPECT_TRUE(near(at(106, 120), rendertest::kBlack));
    // The left edge is now at x 10, so x 6 is again 4 points outside it, at half the target's
    // height.
    EXPECT_GT(at(6, 40).r, 200);

    target->removeFromParent();
    frames(1);
    draw();
    EXPECT_TRUE(near(at(6, 40), rendertest::kBlack));
}

}  // namespace
