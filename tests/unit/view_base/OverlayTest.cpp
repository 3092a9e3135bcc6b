// The three overlays: which handlers a mask or a non-touch layer hides a touch from, and
// the loading box's picture, rotation and centring.

#include <cmath>

#include "Classes/toolkit/CCLayerLoading.h"
#include "Classes/toolkit/CCLayerNonTouch.h"
#include "Classes/toolkit/MaskLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "unit/view_base/ViewBaseFixture.h"

namespace viewtest {
namespace {

// Adds nothing to the fixture but gives these tests a suite name of their own.
class OverlayTest : public ViewTest {};

// -- Which handlers see a touch --------------------------------------------------------------

struct ShieldCase {
    const char* name;
    bool nonTouch;       // CCLayerNonTouch covering the window, else a 100 x 100 mask at (0, 0)
    bool visible;
    stage::Point touch;
    // Lower numbers are offered the touch first.
    int handlerPriority;
    bool handlerSees;
};

class ShieldTest : public OverlayTest, public ::testing::WithParamInterface<ShieldCase> {};

// A shield swallows the touch it catches, so the handler sees it only if it is asked earlier, if
// the touch lies outside the shield or if the shield is hidden.
TEST_P(ShieldTest, HidesTouchesOnlyFromLaterHandlers) {
    const ShieldCase& c = GetParam();
    // The cast gives both branches a common type; pointers to two sibling classes could not be
    // mixed in one conditional expression.
    stage::Layer* shield = c.nonTouch ? static_cast<stage::Layer*>(CCLayerNonTouch::create(stage::Color4B(0, 0, 0, 0)))
                                      : MaskLayer::create(stage::Color4B(0, 0, 0, 0), 100, 100);
    shield->setVisible(c.visible);
    TouchProbe* handler = TouchProbe::create(c.handlerPriority);
    // The handler goes in before the shield, so at equal z-order the shield lies in front of it,
    // as an overlay does on a screen.
    scene->addChild(handler);
    scene->addChild(shield);

    tap(c.touch);
    EXPECT_EQ(handler->began, c.handlerSees ? 1 : 0);
}

// The mask loses to a handler at -2 but wins against one at 0, while the non-touch layer wins even
// against -9999. The mask's area includes its edge, so (100, 100) still counts as inside. The
// names become part of the test names and so may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Overlays, ShieldTest,
    ::testing::Values(
        ShieldCase{"MaskHidesFromLayerAtZero", false, true, {50, 50}, 0, false},
        ShieldCase{"MaskLetsMenuPriorityFirst", false, true, {50, 50}, stage::kMenuHandlerPriority, true},
        ShieldCase{"MaskLetsButtonAtMinusTwoFirst", false, true, {50, 50}, -2, true},
        ShieldCase{"MaskOnlyOnItsArea", false, true, {150, 50}, 0, true},
        ShieldCase{"MaskEdgeIsInside", false, true, {100, 100}, 0, false},
        ShieldCase{"InvisibleMaskLetsAllThrough", false, false, {50, 50}, 0, true},
        ShieldCase{"NonTouchHidesFromMenus", true, true, {320, 568}, stage::kMenuHandlerPriority, false},
        ShieldCase{"NonTouchHidesFromAnyLaterHandler", true, true, {5, 1130}, -9999, false},
        ShieldCase{"InvisibleNonTouchLetsAllThrough", true, false, {320, 568}, stage::kMenuHandlerPriority, true}),
    [](const ::testing::TestParamInfo<ShieldCase>& info) { return std::string(info.param.name); });

// A real menu and a real button behind the shields, as the screens have them.
struct Controls {
    stage::ControlButton* button = nullptr;
    int buttonTaps = 0;
    int menuTaps = 0;
};

// Places a 40 x 40 button at the given point and a menu item of the same size 200 to its right, so
// one tap each reaches them. Both callbacks hold a reference to controls, which must therefore
// outlive the last tap.
void addControls(stage::Scene* scene, Controls& controls, stage::Point at) {
    controls.button = stage::ControlButton::create();
    controls.button->setPreferredSize(stage::Size(40, 40));
    controls.button->setPosition(at);
    // The same priority as the button case in the shield table, which is asked before a mask.
    controls.button->setTouchPriority(-2);
    controls.button->addTargetWithActionForControlEvents(
        nullptr, [&controls](stage::Ref*, stage::ControlEvent) { ++controls.buttonTaps; },
        stage::ControlEvent::TouchUpInside);
    scene->addChild(controls.button);

    stage::MenuItem* item = stage::MenuItem::create([&controls](stage::Ref*) { ++controls.menuTaps; });
    item->setContentSize(stage::Size(40, 40));
    item->setPosition(at.x + 200, at.y);
    scene->addChild(stage::Menu::create({item}));
}

// The mask covers the whole 640 x 1136 window and lies in front, yet both controls work, because
// their priorities put them ahead of it.
TEST_F(OverlayTest, MaskLeavesMenusAndLowPriorityButtonsWorking) {
    Controls controls;
    addControls(scene.get(), controls, {50, 50});
    scene->addChild(MaskLayer::create(stage::Color4B(0, 0, 0, 0), 640, 1136));
    tap({50, 50});
    tap({250, 50});
    EXPECT_EQ(controls.buttonTaps, 1);
    EXPECT_EQ(controls.menuTaps, 1);
}

TEST_F(OverlayTest, NonTouchLayerBlocksButtonsAndMenus) {
    Controls controls;
    addControls(scene.get(), controls, {50, 50});
    CCLayerNonTouch* shield = CCLayerNonTouch::create(stage::Color4B(0, 0, 0, 100));
    scene->addChild(shield);
    // The shield owes its effect to this priority, not to its size or its place in the scene
    // alone.
    EXPECT_EQ(shield->getTouchPriority(), CCLayerNonTouch::kTouchPriority);
    EXPECT_EQ(shield->getContentSize(), stage::Size(640, 1136));
    tap({50, 50});
    tap({250, 50});
    EXPECT_EQ(controls.buttonTaps, 0);
    EXPECT_EQ(controls.menuTaps, 0);

    // The hidden layer stays in the scene, so this shows that visibility alone decides. The
    // counters are still 0 here, and one tap on each control brings them to 1.
    shield->setVisible(false);
    tap({50, 50});
    tap({250, 50});
    EXPECT_EQ(controls.buttonTaps, 1);
    EXPECT_EQ(controls.menuTaps, 1);
}

// Positions are stored relative to the mask at (20, 30), so a touch at (30, 40) starts at (10,
// 10). A move to (35, 52) gives the delta (5, 12) and shifts the start to (15, 22), so the next
// delta would count from the last move and not from the first touch.
TEST_F(OverlayTest, MaskKeepsTouchStartAndDeltaInItsOwnSpace) {
    MaskLayer* mask = MaskLayer::create(stage::Color4B(0, 0, 0, 0), 200, 200);
    mask->setPosition(20, 30);
    scene->addChild(mask);
    touches().touchBegan(1, {30, 40});
    EXPECT_EQ(mask->getTouchStart(), stage::Point(10, 10));
    touches().touchMoved(1, {35, 52});
    EXPECT_EQ(mask->getTouchDelta(), stage::Point(5, 12));
    EXPECT_EQ(mask->getTouchStart(), stage::Point(15, 22));
    // Ends the touch, so that none is left active when the scene is torn down.
    touches().touchEnded(1, {35, 52});
}

TEST_F(OverlayTest, RemovedMaskStopsCatching) {
    TouchProbe* handler = TouchProbe::create(0);
    scene->addChild(handler);
    MaskLayer* mask = MaskLayer::create(stage::Color4B(0, 0, 0, 0), 640, 1136);
    scene->addChild(mask);
    tap({10, 10});
    mask->removeFromParent();
    tap({10, 10});
    // Two taps but one arrival: the mask caught the first, and the second came through after its
    // removal.
    EXPECT_EQ(handler->began, 1);
}

// -- The loading box ------------------------------------------------------------------------

TEST_F(OverlayTest, FreshLoadingLayerHasNoPicture) {
    CCLayerLoading* loading = CCLayerLoading::create(stage::Color4B(0, 0, 0, 160));
    // Passing no picture is allowed even before the layer has a parent, and must create neither a
    // child nor an action.
    loading->setImgLoading(nullptr, 1.f);
    scene->addChild(loading);
    frames(2);
    EXPECT_EQ(loading->getImgLoading(), nullptr);
    EXPECT_EQ(loading->getChildrenCount(), 0u);
    EXPECT_EQ(loading->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(loading->getContentSize(), stage::Size(640, 1136));
}

TEST_F(OverlayTest, LoadingPictureTurnsOnceAPeriod) {
    CCLayerLoading* loading = CCLayerLoading::create(stage::Color4B(0, 0, 0, 160));
    scene->addChild(loading);
    loading->setImgLoading("images-01.png", 1.f);
    stage::Scale9Sprite* picture = loading->getImgLoading();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), loading);
    EXPECT_EQ(picture->getPosition(), stage::Point(320, 568));
    // At 60 frames a second and one turn a second, 15 frames make a quarter turn, which is 90
    // degrees.
    frames(15);  // a quarter of a second
    EXPECT_NEAR(picture->getRotation(), 90.f, 0.5f);
    frames(60);
    // After 75 frames the picture has made one and a quarter turns. The remainder is compared, so
    // it does not matter whether the angle is kept as 450 or wrapped to 90.
    EXPECT_NEAR(std::fmod(picture->getRotation(), 360.f), 90.f, 0.5f);

    // A new period replaces the running rotation instead of adding to it.
    loading->setCycleDuration(2.f);
    EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
}

// The layer holds at most one picture. Setting another removes the old child, and both null and a
// file that cannot be found leave it with none.
TEST_F(OverlayTest, NewPictureReplacesTheOldOne) {
    CCLayerLoading* loading = CCLayerLoading::create(stage::Color4B(0, 0, 0, 160));
    loading->setImgLoading("images-01.png", 1.f);
    loading->setImgLoading("line.png", 1.f);
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    EXPECT_EQ(loading->getImgLoading()->getFileName().find("line.png") != std::string::npos, true);
    loading->setImgLoading(nullptr, 1.f);
    EXPECT_EQ(loading->getChildrenCount(), 0u);
    // A missing picture is no picture.
    loading->setImgLoading("no such picture.png", 1.f);
    EXPECT_EQ(loading->getImgLoading(), nullptr);
}

struct CentreCase {
    stage::Size size;
    stage::Point anchor;
    stage::Point expected;  // of a 120 x 120 picture
};

class LoadingCentreTest : public OverlayTest, public ::testing::WithParamInterface<CentreCase> {};

// The anchor changes the position but must not change where the picture appears. The position is
// the centre plus (anchor - 0.5) times 120: for a 300 x 200 layer and anchor (0, 0) that is 150 -
// 60 = 90 and 100 - 60 = 40.
TEST_P(LoadingCentreTest, ResizingKeepsThePictureCentred) {
    const CentreCase& c = GetParam();
    CCLayerLoading* loading = CCLayerLoading::create(stage::Color4B(0, 0, 0, 160));
    stage::Scale9Sprite* picture = stage::Scale9Sprite::create("images-01.png");
    ASSERT_NE(picture, nullptr);
    picture->setAnchorPoint(c.anchor);
    loading->setImgLoading(picture, 1.f);
    loading->setContentSize(c.size);
    EXPECT_EQ(loading->getContentSize(), c.size);
    EXPECT_EQ(picture->getPosition(), c.expected);
    stage::Rect box = picture->getBoundingBox();
    // The middle of the box is checked separately, because it must be the same for any anchor. No
    // frames run in this test, so the picture has not begun to turn and its box is still upright.
    EXPECT_FLOAT_EQ(box.getMidX(), c.size.width / 2);
    EXPECT_FLOAT_EQ(box.getMidY(), c.size.height / 2);
}

INSTANTIATE_TEST_SUITE_P(Overlays, LoadingCentreTest,
                         ::testing::Values(CentreCase{{300, 200}, {0.5f, 0.5f}, {150, 100}},
                                           CentreCase{{300, 200}, {0, 0}, {90, 40}},
                                           CentreCase{{640, 1136}, {1, 1}, {380, 628}},
                                           CentreCase{{100, 100}, {0, 1}, {-10, 110}}));

TEST_F(OverlayTest, LoadingBoxIsShownOnceAndRemoved) {
    stage::Layer* frame = stage::Layer::create();
    scene->addChild(frame);
    CCLayerLoading::showLoadingBox(frame, true);
    // Asking for the box a second time must find the existing one by its tag and not stack another
    // on top.
    CCLayerLoading::showLoadingBox(frame, true);
    ASSERT_EQ(frame->getChildrenCount(), 1u);

    auto* box = dynamic_cast<CCLayerLoading*>(frame->getChildByTag(CCLayerLoading::kLoadingBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 99999);
    // The largest 32-bit int, so no sibling can have a higher z-order than the box.
    EXPECT_EQ(box->getLocalZOrder(), 2147483647);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getColor(), stage::Color3B(0, 0, 0));
    EXPECT_EQ(box->getOpacity(), 160);
    EXPECT_EQ(box->getTouchPriority(), -10000);
    ASSERT_NE(box->getImgLoading(), nullptr);
    EXPECT_NE(box->getImgLoading()->getFileName().find("images-01.png"), std::string::npos);
    EXPECT_EQ(box->getImgLoading()->getNumberOfRunningActions(), 1u);

    // While shown, nothing behind it can be touched.
    TouchProbe* behind = TouchProbe::create(stage::kMenuHandlerPriority);
    // Added to the scene after the layer that holds the box, so only the box's lower priority
    // number can keep the touch from it.
    scene->addChild(behind);
    tap({320, 568});
    EXPECT_EQ(behind->began, 0);

    CCLayerLoading::showLoadingBox(frame, false);
    EXPECT_EQ(frame->getChildByTag(CCLayerLoading::kLoadingBoxTag), nullptr);
    // Hiding a box that is already gone must do nothing.
    CCLayerLoading::showLoadingBox(frame, false);
    tap({320, 568});
    EXPECT_EQ(behind->began, 1);
}

}  // namespace
}  // namespace viewtest
