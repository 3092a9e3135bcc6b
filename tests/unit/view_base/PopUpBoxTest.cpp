// The pop-up boxes: geometry from the requested size, buttons and their actions, touch
// capture while visible, and a screenshot of each kind.

#include "Classes/screens/frame/PopUpBox.h"
#include "engine/director/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "unit/view_base/ViewBaseFixture.h"

namespace viewtest {
namespace {

// The height of "close icon_off.png", the title bar's height.
constexpr float kBarHeight = 72;

enum class Kind { Info, Delete, Leave };

// One entry point for the three factories, so the parameter tables below can name a box by its
// Kind. The caller gets an unparented box and adds it to the scene itself.
PopUpBox* make(Kind kind, const stage::Size& size) {
    switch (kind) {
        case Kind::Info: return PopUpBox::create(size);
        case Kind::Delete: return PopUpBox::createDeleteBox(size);
        case Kind::Leave: return PopUpBox::createLeaveBox(size);
    }
    // Reached only when kind holds none of the three enumerators. With no default case above, a
    // compiler can still warn when a new Kind is left out.
    return nullptr;
}

// The box's parts by their place in its tree: the dimmed window and the content layer,
// whose first two children are the title bar and the body.
struct Parts {
    // A pointer left null means the part was not found, so a test asserts on a part before reading
    // through it.
    stage::Node* dim = nullptr;
    stage::Node* content = nullptr;
    stage::Node* title = nullptr;
    stage::Node* body = nullptr;
};

// Works by position and type, not by name: child 0 of the box, child 1, then the colour layers
// inside child 1 in child order. A box with fewer than two children yields four null pointers.
// Changing the order in which the box adds its layers breaks this lookup.
Parts partsOf(PopUpBox* box) {
    Parts p;
    if (box->getChildrenCount() < 2) return p;
    p.dim = box->getChildren()[0];
    p.content = box->getChildren()[1];
    std::vector<stage::Node*> bars;
    // Children of other types are passed over, so a button or label placed between the two layers
    // does not shift the result.
    for (stage::Node* child : p.content->getChildren())
        if (dynamic_cast<stage::ColorLayer*>(child)) bars.push_back(child);
    // Title and body are set together or not at all. A test that has asserted on body may
    // therefore use title as well.
    if (bars.size() >= 2) {
        p.title = bars[0];
        p.body = bars[1];
    }
    return p;
}

void expectRect(const stage::Rect& actual, const stage::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01f);
}

// Records the actions the delete box's caller connects.
class Caller : public stage::Node {
public:
    // After autorelease the pool holds the only reference, which goes when the pool drains. A test
    // that needs the caller for longer takes a RefPtr at once.
    static Caller* create() {
        auto* c = new Caller();
        c->init();
        c->autorelease();
        return c;
    }
    // Storing the sender lets a test tell which button fired and in which order, as well as how
    // often.
    void ok(stage::Ref* sender, stage::ControlEvent) { oks.push_back(sender); }
    void cancel(stage::Ref* sender, stage::ControlEvent) { cancels.push_back(sender); }
    std::vector<stage::Ref*> oks, cancels;
};

class PopUpBoxTest : public ViewTest {};

// -- Geometry -------------------------------------------------------------------------------

struct GeometryCase {
    const char* name;
    Kind kind;
    // The whole box, title bar included; the body gets what is left after the 72 points of the
    // bar.
    stage::Size size;
    float centreY;  // of the content layer, window points
    bool hasClose;
};

class PopUpGeometryTest : public PopUpBoxTest, public ::testing::WithParamInterface<GeometryCase> {};

// Traced for the Delete case: the content layer sits at y 0.62 x 1136 = 704.32. The title starts
// at 704.32 + 170.4 - 108 = 766.72 and ends at 838.72. The body starts at 704.32 - 170.4 - 36 =
// 497.92 and is 268.8 high, so it ends at 766.72 where the title begins. Together they span 340.8.
TEST_P(PopUpGeometryTest, BoxIsLaidOutFromTheRequestedSize) {
    const GeometryCase& c = GetParam();
    PopUpBox* box = make(c.kind, c.size);
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    Parts p = partsOf(box);
    ASSERT_NE(p.body, nullptr);
    // hh is the full requested height, not half of it; the expressions below do the halving.
    const float w = c.size.width, hh = c.size.height, h = kBarHeight;

    auto* dim = dynamic_cast<stage::ColorLayer*>(p.dim);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getFillColor(), stage::Color4B(0, 0, 0, 100));
    // The dimmed layer must cover the full 640 x 1136 window whatever size was asked for.
    expectRect(dim->getWorldBoundingBox(), stage::Rect(0, 0, 640, 1136));

    EXPECT_NEAR(p.content->getPositionX(), 320, 0.01f);
    // This is not the middle of the visible box, which lies half a bar lower: both rectangles
    // below are shifted down by h / 2 from the layer's position.
    EXPECT_NEAR(p.content->getPositionY(), c.centreY, 0.01f);
    EXPECT_EQ(p.content->getContentSize(), c.size);

    // The title bar over the body, together spanning the requested height.
    const stage::Point at = p.content->getPosition();
    expectRect(p.title->getWorldBoundingBox(), stage::Rect(at.x - w / 2, at.y + hh / 2 - 3 * h / 2, w, h));
    expectRect(p.body->getWorldBoundingBox(), stage::Rect(at.x - w / 2, at.y - hh / 2 - h / 2, w, hh - h));
    // The static_cast relies on partsOf having collected nothing but ColorLayers.
    EXPECT_EQ(static_cast<stage::ColorLayer*>(p.title)->getFillColor(), stage::Color4B(109, 132, 182, 255));
    // The body is opaque: nothing of the page behind reads through the box's text.
    EXPECT_EQ(static_cast<stage::ColorLayer*>(p.body)->getFillColor().a, 255);

    stage::ControlButton* close = box->getCloseButton();
    // Checks both directions: a kind with a close button must return one, and the Leave box must
    // return null.
    ASSERT_EQ(close != nullptr, c.hasClose);
    if (close) {
        // Its upper-right corner on the title bar's.
        stage::Rect bar = p.title->getWorldBoundingBox();
        // World boxes make the two corners comparable without knowing which node each one is a
        // child of.
        stage::Rect button = close->getWorldBoundingBox();
        EXPECT_NEAR(button.getMaxX(), bar.getMaxX(), 0.01f);
        EXPECT_NEAR(button.getMaxY(), bar.getMaxY(), 0.01f);
        EXPECT_EQ(close->getTouchPriority(), PopUpBox::kBoxButtonPriority);
        EXPECT_EQ(close->getLocalZOrder(), 1);
    }
}

// The Information case adds half a bar to 568, which cancels the downward shift: the box runs from
// 28.4 to 1107.6 and is centred in the window. The last argument names each test after its case;
// test names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PopUps, PopUpGeometryTest,
    ::testing::Values(GeometryCase{"Information", Kind::Info, {576, 1079.2f}, 568 + kBarHeight / 2, true},
                      GeometryCase{"Delete", Kind::Delete, {544, 340.8f}, 0.62f * 1136, true},
                      GeometryCase{"Leave", Kind::Leave, {544, 340.8f}, 0.48f * 1136, false}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

struct ButtonRowCase {
    const char* name;
    Kind kind;
    int priority;
};

class PopUpButtonRowTest : public PopUpBoxTest, public ::testing::WithParamInterface<ButtonRowCase> {};

// For a 544 x 340.8 box the body is 544 x 268.8, which puts confirm at (136, 67.2), cancel at
// (408, 67.2), the separator at (272, 134.4) and the question at (272, 201.6).
TEST_P(PopUpButtonRowTest, ConfirmAndCancelSitOnTheBodyQuarters) {
    const ButtonRowCase& c = GetParam();
    PopUpBox* box = make(c.kind, {544, 340.8f});
    scene->addChild(box);
    Parts p = partsOf(box);
    // The two kinds expose their buttons through different getters, so the pair has to be chosen
    // by kind before the shared checks.
    stage::ControlButton* confirm = c.kind == Kind::Leave ? box->getConfirmButton() : box->getDeleteConfirmButton();
    stage::ControlButton* cancel = c.kind == Kind::Leave ? box->getCancelButton() : box->getDeleteCancelButton();
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(cancel, nullptr);
    const stage::Size body = p.body->getContentSize();
    // The expected positions are in the body's coordinates, so they mean something only if the
    // body is the parent.
    EXPECT_EQ(confirm->getParent(), p.body);
    EXPECT_EQ(confirm->getPosition(), stage::Point(body.width / 4, body.height / 4));
    EXPECT_EQ(cancel->getPosition(), stage::Point(3 * body.width / 4, body.height / 4));
    EXPECT_EQ(confirm->getContentSize(), stage::Size(200, 76));
    EXPECT_EQ(confirm->getTouchPriority(), c.priority);
    EXPECT_EQ(cancel->getTouchPriority(), c.priority);
    EXPECT_EQ(confirm->getBackgroundFileName(), "Confirm btn_off.png");
    EXPECT_EQ(cancel->getBackgroundFileName(), "Cancel btn_off.png");

    // The question above the separator, which spans nine tenths of the box.
    stage::Label* question = nullptr;
    stage::Node* line = nullptr;
    // Looks at direct children only, and a later match overwrites an earlier one. The checks
    // therefore assume one label and one sprite in the body.
    for (stage::Node* child : p.body->getChildren()) {
        if (auto* label = dynamic_cast<stage::Label*>(child)) question = label;
        if (dynamic_cast<stage::Sprite*>(child)) line = child;
    }
    ASSERT_NE(question, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(question->getString(), c.kind == Kind::Leave ? "是否確定離開?" : "確定要刪除所選取的影片?");
    EXPECT_EQ(question->getFontSize(), 36);
    EXPECT_EQ(question->getPosition(), stage::Point(body.width / 2, 0.75f * body.height));
    EXPECT_EQ(line->getPosition(), stage::Point(body.width / 2, body.height / 2));
    // line.png is 32 points wide, so a width of 0.9 x 544 = 489.6 shows that it was stretched 15.3
    // times along x, while its height stays 2.
    EXPECT_NEAR(line->getBoundingBox().size.width, 0.9f * 544, 0.01f);
    EXPECT_NEAR(line->getBoundingBox().size.height, 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(PopUps, PopUpButtonRowTest,
                         ::testing::Values(ButtonRowCase{"Delete", Kind::Delete, -130},
                                           ButtonRowCase{"Leave", Kind::Leave, -2000}),
                         [](const ::testing::TestParamInfo<ButtonRowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PopUpBoxTest, InformationBoxShowsTitleAndText) {
    PopUpBox* box = PopUpBox::create({576, 1079.2f});
    scene->addChild(box);
    ASSERT_NE(box->getTitleLabel(), nullptr);
    // A new box carries this placeholder title until setMessage replaces it.
    EXPECT_EQ(box->getTitleLabel()->getString(), "sampleTitle");
    box->setMessage("春季特映", "一段很長的介紹");
    EXPECT_EQ(box->getTitleLabel()->getString(), "春季特映");
    EXPECT_EQ(box->getContentLabel()->getString(), "一段很長的介紹");

    Parts p = partsOf(box);
    const stage::Size body = p.body->getContentSize();
    stage::Label* content = box->getContentLabel();
    EXPECT_EQ(content->getParent(), p.body);
    // The text starts 0.025 x the width under the title bar and stays inside the body.
    EXPECT_EQ(content->getDimensions(), stage::Size(0.95f * body.width, body.height - 0.05f * body.width));
    EXPECT_EQ(content->getHorizontalAlignment(), stage::TextHAlignment::Left);
    EXPECT_EQ(content->getVerticalAlignment(), stage::TextVAlignment::Top);
    // The body is 576 x 1007.2 and the text area 547.2 x 978.4. Centred on 503.6, the area leaves
    // 14.4 points, 0.025 x 576, above and below.
    EXPECT_NEAR(content->getPositionY(), body.height / 2, 0.01f);
    stage::Label* title = box->getTitleLabel();
    EXPECT_EQ(title->getParent(), p.title);
    EXPECT_EQ(title->getDimensions(), stage::Size(576, kBarHeight));
    EXPECT_EQ(title->getColor(), stage::Color3B(0, 0, 0));
}

// -- Actions --------------------------------------------------------------------------------

TEST_F(PopUpBoxTest, InformationCloseRemovesTheBox) {
    PopUpBox* box = PopUpBox::create({576, 1079.2f});
    scene->addChild(box);
    stage::WeakRef<PopUpBox> weak(box);
    tap(centreOf(box->getCloseButton()));
    // Read through the raw pointer before the next frame. After frames(1) the box is expected to
    // be destroyed, and only the weak reference may be asked.
    EXPECT_EQ(box->getParent(), nullptr);
    frames(1);
    EXPECT_FALSE(weak);
}

TEST_F(PopUpBoxTest, DeleteBoxButtonsRunTheCallersActions) {
    // The RefPtr is what keeps the caller alive through the taps; the box does not do so, as
    // DeadCallerIsNotCalled shows.
    stage::RefPtr<Caller> caller(Caller::create());
    PopUpBox* box = PopUpBox::createDeleteBox({544, 340.8f});
    box->setOkButtonCallback(caller.get(), &Caller::ok, stage::ControlEvent::TouchDown);
    box->setCancelButtonCallback(caller.get(), &Caller::cancel, stage::ControlEvent::TouchDown);
    scene->addChild(box);

    tap(centreOf(box->getDeleteConfirmButton()));
    tap(centreOf(box->getDeleteCancelButton()));
    tap(centreOf(box->getCloseButton()));
    ASSERT_EQ(caller->oks.size(), 1u);
    EXPECT_EQ(caller->oks[0], box->getDeleteConfirmButton());
    ASSERT_EQ(caller->cancels.size(), 2u);
    EXPECT_EQ(caller->cancels[0], box->getDeleteCancelButton());
    // The close button runs the cancel action.
    EXPECT_EQ(caller->cancels[1], box->getCloseButton());
    // Unlike the information box, this one does not remove itself on any of its buttons; taking it
    // down is left to the caller.
    EXPECT_EQ(box->getParent(), scene.get());
}

TEST_F(PopUpBoxTest, DeadCallerIsNotCalled) {
    PopUpBox* box = PopUpBox::createDeleteBox({544, 340.8f});
    scene->addChild(box);
    // Declared outside the block so that it can still be asked after the last strong reference is
    // gone.
    stage::WeakRef<Caller> gone;
    {
        stage::RefPtr<Caller> caller(Caller::create());
        gone = caller.get();
        box->setOkButtonCallback(caller.get(), &Caller::ok, stage::ControlEvent::TouchUpInside);
    }
    frames(1);  // the pool lets go of the caller
    // An ASSERT, because the rest proves nothing if the box has kept its target alive.
    ASSERT_FALSE(gone);
    tap(centreOf(box->getDeleteConfirmButton()));
    // Read after the tap, so it shows that the dead entry is gone by then, not at which moment it
    // was dropped.
    EXPECT_EQ(box->getDeleteConfirmButton()->countHandlersForControlEvents(stage::ControlEvent::TouchUpInside), 0u);
}

// No callback is connected here: the box ends the application by itself.
TEST_F(PopUpBoxTest, LeaveConfirmEndsTheApplication) {
    PopUpBox* box = PopUpBox::createLeaveBox({544, 340.8f});
    scene->addChild(box);
    tap(centreOf(box->getConfirmButton()));
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

TEST_F(PopUpBoxTest, LeaveCancelOnlyHidesAndAHiddenBoxIsInert) {
    TouchProbe* behind = TouchProbe::create(0);
    scene->addChild(behind);
    PopUpBox* box = PopUpBox::createLeaveBox({544, 340.8f});
    scene->addChild(box);
    // The point lies outside the box, whose left edge is at x 48, but on the dimmed layer, and the
    // touch must still not reach the probe.
    tap({20, 20});
    EXPECT_EQ(behind->began, 0);

    // Taken while the box is showing, so the same spot can be tapped once it is hidden.
    const stage::Point confirm = centreOf(box->getConfirmButton());
    tap(centreOf(box->getCancelButton()));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getParent(), scene.get());

    tap(confirm);
    tap({20, 20});
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());
    // Both taps made while the box was hidden got through, the one on the old confirm position
    // included.
    EXPECT_EQ(behind->began, 2);

    // Shown again by its owner, it works again.
    box->setVisible(true);
    tap(confirm);
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

TEST_F(PopUpBoxTest, VisibleBoxHidesTouchesFromMenusBehindIt) {
    TouchProbe* menu = TouchProbe::create(stage::kMenuHandlerPriority);
    // A second probe at another priority, so the box has to come before both rather than just
    // before ordinary menus.
    TouchProbe* moreButton = TouchProbe::create(-128);
    scene->addChild(menu);
    scene->addChild(moreButton);
    scene->addChild(PopUpBox::create({576, 1079.2f}));
    // One tap in the middle of the box and one in the window corner outside it; neither may pass.
    tap({320, 568});
    tap({5, 5});
    EXPECT_EQ(menu->began, 0);
    EXPECT_EQ(moreButton->began, 0);
}

// -- Screenshots ----------------------------------------------------------------------------

TEST_F(PopUpBoxTest, ScreenshotOfEachKind) {
    stage::Renderer renderer;
    struct Shot {
        Kind kind;
        stage::Size size;
        const char* file;
    };
    for (const Shot& shot : {Shot{Kind::Info, {576, 1079.2f}, "view_base_popup_info.png"},
                             Shot{Kind::Delete, {544, 340.8f}, "view_base_popup_delete.png"},
                             Shot{Kind::Leave, {544, 340.8f}, "view_base_popup_leave.png"}}) {
        // Clears the previous round, so each picture shows a single box over a fresh background.
        scene->removeAllChildren();
        ProbeView* view = ProbeView::create();
        view->setBackground();
        scene->addChild(view);
        PopUpBox* box = make(shot.kind, shot.size);
        if (shot.kind == Kind::Info)
            box->setMessage("春季特映：經典電影回顧", "精選十部經典電影，每週五晚間播出。本活動期間，會員可免費觀看全部影片。");
        scene->addChild(box);
        frames(1);
        // Passes when the file could be written; the pixels are not compared. As an EXPECT it lets
        // the remaining kinds be drawn after a failure.
        EXPECT_TRUE(renderer.saveRunningSceneToPNG(buildDir() + "/" + shot.file)) << shot.file;
    }
}

}  // namespace
}  // namespace viewtest
