/*
 * Drives buttons with simulated touches and checks the events they report, the look they take on
 * and how they share touches with other handlers. The tests build a button from small pictures,
 * place it in the running scene, send down, move, up or cancel at fixed points and compare an
 * event log that the fixture keeps. A layer that claims and counts touches stands in for overlays
 * in front of or behind the button. Buttons are removed between table cases because they occupy
 * the same spot and would otherwise compete for the same touch.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Layer.h"
#include "unit/engine_controls/ControlsFixture.h"

using namespace stage;
using stagetest::ControlsTest;
using stagetest::eventName;

namespace {

using stagetest::kButtonDisabled;
using stagetest::kButtonOff;
using stagetest::kButtonOn;

// A stretchable sprite that keeps a 1-point border, as screens build their buttons.
Scale9Sprite* bordered(const stagetest::Picture& p) {
    // The second rectangle is the stretchable middle: the picture less one point on each side. A
    // 40 x 20 picture gives a middle of 38 x 18.
    return Scale9Sprite::create(p.name, Rect(0, 0, float(p.width), float(p.height)),
                                Rect(1, 1, float(p.width - 2), float(p.height - 2)));
}

// A swallowing layer that claims touches inside its rectangle, as overlays do.
class Mask : public Layer {
public:
    // Mode and priority are set before touches are enabled, so the layer has its final settings by
    // the time it can register.
    static Mask* create(const Rect& area, int priority) {
        auto* m = new Mask();
        m->init();
        m->area_ = area;
        m->setTouchMode(TouchMode::OneByOne);
        m->setTouchPriority(priority);
        m->setTouchEnabled(true);
        m->autorelease();
        return m;
    }
    bool onTouchBegan(Touch* touch) override {
        // The area is compared with the touch location directly, so the layer's own position and
        // size play no part.
        bool hit = area_.containsPoint(touch->getLocation());
        // The bool adds 1 for a hit and 0 for a miss, so this counts claimed touches and not those
        // merely offered.
        claims += hit;
        return hit;
    }
    int claims = 0;

private:
    // Must be in the same coordinates as touch locations.
    Rect area_;
};

class ControlButtonTest : public ControlsTest {
protected:
    // A 100 x 50 button centred at (320, 568): its box runs from (270, 543) to (370, 593).
    ControlButton* addButton() {
        ControlButton* b = ControlButton::create(bordered(kButtonOff));
        b->setBackgroundSpriteForState(bordered(kButtonOn), ControlState::Highlighted);
        // Without this the button would take the size of its 40 x 20 picture, and the touch points
        // used below would miss it.
        b->setPreferredSize(Size(100, 50));
        b->setPosition(320, 568);
        scene_->addChild(b);
        return b;
    }

    // Logs every event with the highlight at the time: "+" highlighted, "-" not.
    void record(ControlButton* b) {
        b->addTargetWithActionForControlEvents(
            b,
            [this](Ref* sender, ControlEvent e) {
                // The highlight is read while the event is being delivered, so the log also pins
                // down whether the state changes before or after the report.
                log_.push_back(std::string(eventName(e)) + (static_cast<Control*>(sender)->isHighlighted() ? "+" : "-"));
            },
            ControlEvent::AllEvents);
    }

    // Shared by the cases of a table test, which must clear it before each path.
    std::vector<std::string> log_;
};

// The box ends at x = 370 and y = 593, so (360, 590) is just inside, while both outside points lie
// beyond its right edge.
const Point kIn(320, 568), kIn2(360, 590), kOut(500, 568), kOut2(520, 700);

}  // namespace

TEST_F(ControlButtonTest, TouchPathsReportTheirEvents) {
    enum Step { Down, Move, Up, Cancel };
    struct Case {
        const char* name;
        std::vector<std::pair<Step, Point>> path;
        // Crossing the edge gives two events, exit then outside, or enter then inside; a further
        // move on the same side gives one. The release is logged with "-" because the highlight is
        // dropped before it is reported. A touch that begins outside is not the button's, even if
        // it moves in later.
        std::vector<std::string> events;
    } cases[] = {
        {"tap inside", {{Down, kIn}, {Up, kIn}}, {"Down+", "UpInside-"}},
        {"move inside", {{Down, kIn}, {Move, kIn2}, {Up, kIn2}}, {"Down+", "DragInside+", "UpInside-"}},
        {"drag out and back in",
         {{Down, kIn}, {Move, kOut}, {Move, kOut2}, {Move, kIn2}, {Up, kIn2}},
         {"Down+", "DragExit-", "DragOutside-", "DragOutside-", "DragEnter+", "DragInside+", "UpInside-"}},
        {"release outside",
         {{Down, kIn}, {Move, kOut}, {Up, kOut}},
         {"Down+", "DragExit-", "DragOutside-", "UpOutside-"}},
        {"released outside without a move", {{Down, kIn}, {Up, kOut}}, {"Down+", "UpOutside-"}},
        {"cancelled", {{Down, kIn}, {Move, kIn2}, {Cancel, kIn2}}, {"Down+", "DragInside+", "Cancel-"}},
        {"begins outside", {{Down, kOut}, {Move, kIn}, {Up, kIn}}, {}},
        {"on the edge", {{Down, Point(270, 543)}, {Up, Point(370, 593)}}, {"Down+", "UpInside-"}},
    };
    for (const Case& c : cases) {
        ControlButton* b = addButton();
        // A pressed button that zooms has a larger hit box, which would shift the edges these
        // points are measured against.
        b->setZoomOnTouchDown(false);
        record(b);
        log_.clear();
        for (const auto& [step, at] : c.path) {
            switch (step) {
                case Down: down(at); break;
                case Move: move(at); break;
                case Up: up(at); break;
                case Cancel: cancel(at); break;
            }
        }
        EXPECT_EQ(log_, c.events) << c.name;
        EXPECT_FALSE(b->isHighlighted()) << c.name;
        EXPECT_FALSE(b->isPushed()) << c.name;
        // The next case puts its button in the same place, and one left behind could take its
        // touches.
        b->removeFromParent();
    }
}

TEST_F(ControlButtonTest, HighlightedBackgroundShowsWhilePressed) {
    ControlButton* b = addButton();
    Scale9Sprite* normal = b->getBackgroundSpriteForState(ControlState::Normal);
    Scale9Sprite* pressed = b->getBackgroundSpriteForState(ControlState::Highlighted);
    ASSERT_TRUE(normal && pressed);
    EXPECT_EQ(b->getCurrentBackground(), normal);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    down(kIn);
    EXPECT_EQ(b->getCurrentBackground(), pressed);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    // Leaving the box brings back the normal picture although the touch is still down.
    move(kOut);
    EXPECT_EQ(b->getCurrentBackground(), normal);
    up(kOut);

    // No background of its own: the disabled state falls back to the normal one.
    b->setEnabled(false);
    EXPECT_EQ(b->getCurrentBackground(), normal);
    b->setBackgroundSpriteForState(bordered(kButtonDisabled), ControlState::Disabled);
    EXPECT_EQ(b->getCurrentBackground()->getFileName(), kButtonDisabled.name);
    // This names the normal state's picture even while the disabled one is showing.
    EXPECT_EQ(b->getBackgroundFileName(), kButtonOff.name);
    // Every background is stretched to the button.
    for (auto state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
        // The disabled background was set after the preferred size, so a background added late
        // must be sized as it is set.
        EXPECT_EQ(b->getBackgroundSpriteForState(state)->getContentSize(), Size(100, 50));
    }
}

TEST_F(ControlButtonTest, ReplacingTheNormalBackgroundSwapsThePicture) {
    ControlButton* b = addButton();
    Scale9Sprite* old = b->getBackgroundSpriteForState(ControlState::Normal);
    // A weak reference sees whether the old sprite is really freed; a strong one would keep it
    // alive and spoil the check.
    WeakRef<Scale9Sprite> weakOld(old);
    b->setBackgroundSpriteForState(bordered(kButtonDisabled), ControlState::Normal);
    // One frame lets pending autoreleases go, so that only a real owner could still hold the old
    // sprite.
    frames(1);
    EXPECT_TRUE(weakOld.expired());
    EXPECT_EQ(b->getBackgroundFileName(), kButtonDisabled.name);
    EXPECT_EQ(b->getChildrenCount(), 3u);  // two backgrounds and the title
    // Null takes away the highlighted picture, so pressing now falls back to the normal
    // background.
    b->setBackgroundSpriteForState(nullptr, ControlState::Highlighted);
    down(kIn);
    EXPECT_EQ(b->getCurrentBackground()->getFileName(), kButtonDisabled.name);
    up(kIn);
}

TEST_F(ControlButtonTest, SizeIsThePreferredSizeGrownToFitTheTitle) {
    // Without a measurer a label is 0.6 x the font size per ASCII character wide and
    // 1.2 x the font size high: "OK" at 30 is 36 x 36.
    struct Case {
        const char* name;
        Size preferred;
        const char* title;
        // The title is given 24 points of extra width and 8 of extra height. "OK" therefore needs
        // 60 x 44, which beats 50 x 20 on both axes but not 200 x 100.
        Size expected;
    } cases[] = {
        {"picture size without a preferred size", Size(), "", Size(40, 20)},
        {"preferred size wins over the picture", Size(300, 80), "", Size(300, 80)},
        {"preferred size smaller than the picture", Size(10, 8), "", Size(10, 8)},
        {"title needs more than the preferred size", Size(50, 20), "OK", Size(36 + 24, 36 + 8)},
        {"preferred size larger than the title", Size(200, 100), "OK", Size(200, 100)},
    };
    for (const Case& c : cases) {
        ControlButton* b = ControlButton::create(bordered(kButtonOff));
        // An empty size stands for no preference here, so the setter is left out and the picture
        // decides.
        if (c.preferred != Size()) b->setPreferredSize(c.preferred);
        b->setTitleForState(c.title, ControlState::Normal);
        EXPECT_EQ(b->getContentSize(), c.expected) << c.name;
        EXPECT_EQ(b->getCurrentBackground()->getContentSize(), c.expected) << c.name;
    }

    // With neither picture nor title there is nothing to measure, so the size stays zero until one
    // is asked for.
    ControlButton* plain = ControlButton::create();
    EXPECT_EQ(plain->getContentSize(), Size());
    plain->setPreferredSize(Size(64, 32));
    EXPECT_EQ(plain->getContentSize(), Size(64, 32));

    ControlButton* fixed = ControlButton::create(bordered(kButtonOff));
    // With adjusting off, the preferred size applies to the button alone and the picture keeps its
    // own 40 x 20.
    fixed->setAdjustBackgroundImage(false);
    fixed->setPreferredSize(Size(100, 50));
    EXPECT_EQ(fixed->getContentSize(), Size(100, 50));
    EXPECT_EQ(fixed->getCurrentBackground()->getContentSize(), Size(40, 20));
    // The background stays centred in the button.
    EXPECT_EQ(fixed->getCurrentBackground()->getBoundingBox(), Rect(30, 15, 40, 20));
}

TEST_F(ControlButtonTest, TitleAndColourFollowTheState) {
    ControlButton* b = ControlButton::create("( more>> )", "Tahoma", 30);
    ASSERT_NE(b, nullptr);
    b->setTitleColorForState(Color3B(109, 132, 182), ControlState::Normal);
    b->setTitleForState("pressed", ControlState::Highlighted);
    b->setPosition(320, 568);
    scene_->addChild(b);
    // The same label is read throughout: a change of state swaps its text and colour and does not
    // replace the label.
    Label* title = b->getTitleLabel();
    EXPECT_EQ(title->getString(), "( more>> )");
    EXPECT_EQ(title->getColor(), Color3B(109, 132, 182));

    down(kIn);
    EXPECT_EQ(title->getString(), "pressed");
    EXPECT_EQ(title->getColor(), Color3B(109, 132, 182));  // no colour of its own: the normal one
    up(kIn);
    EXPECT_EQ(title->getString(), "( more>> )");
    // A state without a title of its own answers with the normal one, also when it is not the
    // current state.
    EXPECT_EQ(b->getTitleForState(ControlState::Selected), "( more>> )");
    // The title sits in the middle of the button.
    Rect box = b->getBoundingBox(), text = title->getBoundingBox();
    // The title's box is relative to the button, so the button's origin is added before the two
    // centres are compared.
    EXPECT_FLOAT_EQ(text.getMidX() + box.origin.x, box.getMidX());
    EXPECT_FLOAT_EQ(text.getMidY() + box.origin.y, box.getMidY());
}

TEST_F(ControlButtonTest, ZoomGrowsThePressedButtonAndOffKeepsScaleOne) {
    ControlButton* zooming = addButton();
    down(kIn);
    // Ten frames are enough for the zoom to reach its full scale, and later to return from it.
    frames(10);
    EXPECT_FLOAT_EQ(zooming->getScale(), ControlButton::kZoomScale);
    // Hit testing follows the grown button.
    move(Point(372, 568));
    EXPECT_TRUE(zooming->isHighlighted());
    up(Point(372, 568));
    frames(10);
    EXPECT_FLOAT_EQ(zooming->getScale(), 1.f);
    zooming->removeFromParent();

    ControlButton* still = addButton();
    still->setZoomOnTouchDown(false);
    down(kIn);
    for (int i = 0; i < 10; ++i) {
        // Checking after each frame catches a zoom that starts and settles back, which a single
        // check at the end would miss.
        frames(1);
        EXPECT_FLOAT_EQ(still->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(still->getScaleY(), 1.f);
    }
    up(kIn);

    // A button removed while it is zoomed comes back at rest.
    ControlButton* removed = addButton();
    removed->setPosition(100, 100);
    // Keeps the button alive after its parent lets go, so that its state can still be read.
    RefPtr<ControlButton> keep(removed);
    down(Point(100, 100), 2);
    frames(2);
    removed->removeFromParent();
    // No frame has run since the removal, so scale and highlight must be reset by the removal
    // itself and not by an action playing out.
    EXPECT_FLOAT_EQ(removed->getScale(), 1.f);
    EXPECT_FALSE(removed->isHighlighted());
    up(Point(100, 100), 2);
}

// Lower numbers are asked first, and on a tie the handler registered earlier wins. The first to
// claim a touch swallows it, so just one of the two sees the tap.
TEST_F(ControlButtonTest, PriorityMinusTwoComesBeforeASwallowingMaskAtMinusOne) {
    struct Case {
        const char* name;
        int buttonPriority;
        bool buttonFirst;
    } cases[] = {
        {"button at -2", -2, true},
        {"button at the default 0", 0, false},
        {"button at -1, registered after the mask", -1, false},
    };
    for (const Case& c : cases) {
        // The mask covers the tap point and goes in before the button, which decides the case
        // where both are at -1.
        Mask* mask = Mask::create(Rect(0, 0, 640, 1136), -1);
        scene_->addChild(mask);
        ControlButton* b = addButton();
        // The button is already in the running scene here, so a new priority has to reorder a
        // handler that is registered.
        b->setTouchPriority(c.buttonPriority);
        record(b);
        log_.clear();
        tap(kIn);
        if (c.buttonFirst) {
            EXPECT_EQ(log_, (std::vector<std::string>{"Down+", "UpInside-"})) << c.name;
            EXPECT_EQ(mask->claims, 0) << c.name;
        } else {
            EXPECT_TRUE(log_.empty()) << c.name;
            EXPECT_EQ(mask->claims, 1) << c.name;
        }
        b->removeFromParent();
        mask->removeFromParent();
    }
}

TEST_F(ControlButtonTest, DisabledOrHiddenButtonsClaimNothing) {
    struct Case {
        const char* name;
        // Takes the parent as well, because one case hides the button only through its ancestor.
        std::function<void(ControlButton*, Node*)> prepare;
    } cases[] = {
        {"disabled", [](ControlButton* b, Node*) { b->setEnabled(false); }},
        {"invisible", [](ControlButton* b, Node*) { b->setVisible(false); }},
        {"inside an invisible parent", [](ControlButton*, Node* parent) { parent->setVisible(false); }},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene_->addChild(parent);
        ControlButton* b = ControlButton::create(bordered(kButtonOff));
        b->setPreferredSize(Size(100, 50));
        b->setPosition(320, 568);
        parent->addChild(b);
        // A handler behind the button sees the touch when the button lets it through.
        Mask* behind = Mask::create(Rect(0, 0, 640, 1136), 10);
        scene_->addChild(behind);
        record(b);
        log_.clear();
        // The change is made once everything is in the scene, so it must count for handlers that
        // are already registered.
        c.prepare(b, parent);
        tap(kIn);
        EXPECT_TRUE(log_.empty()) << c.name;
        EXPECT_EQ(behind->claims, 1) << c.name;
        parent->removeFromParent();
        behind->removeFromParent();
    }
}

TEST_F(ControlButtonTest, TransparentButtonHidesItsPartsAndStillTakesTouches) {
    ControlButton* b = addButton();
    b->setTitleForState("go", ControlState::Normal);
    // Zero opacity fades the background and title with the button but, unlike setVisible(false),
    // leaves it able to claim touches.
    b->setOpacity(0);
    EXPECT_EQ(b->getCurrentBackground()->getDisplayedOpacity(), 0);
    EXPECT_EQ(b->getTitleLabel()->getDisplayedOpacity(), 0);
    record(b);
    tap(kIn);
    EXPECT_EQ(log_, (std::vector<std::string>{"Down+", "UpInside-"}));
}

TEST_F(ControlButtonTest, DisablingWhilePressedDropsTheTouch) {
    ControlButton* b = addButton();
    record(b);
    // Added after the recorder, so "Down+" is logged before this handler disables the button. The
    // move and release that follow must report nothing, not even a cancel.
    b->addTargetWithActionForControlEvents(
        b, [](Ref* sender, ControlEvent) { static_cast<Control*>(sender)->setEnabled(false); },
        ControlEvent::TouchDown);
    down(kIn);
    move(kIn2);
    up(kIn2);
    EXPECT_EQ(log_, (std::vector<std::string>{"Down+"}));
    EXPECT_FALSE(b->isHighlighted());
    // Checked without running a frame: disabling puts the scale back at once.
    EXPECT_FLOAT_EQ(b->getScale(), 1.f);
}

TEST_F(ControlButtonTest, HandlerMayRemoveTheButtonOrItsScene) {
    struct Case {
        const char* name;
        // The event whose handler does the removing. Both moments matter, since a removal on touch
        // down leaves a move and a release still to come.
        ControlEvent when;
        std::function<void(ControlButton*, Node*)> act;
    } cases[] = {
        {"button removes itself on release", ControlEvent::TouchUpInside,
         [](ControlButton* b, Node*) { b->removeFromParent(); }},
        {"button removes itself on touch down", ControlEvent::TouchDown,
         [](ControlButton* b, Node*) { b->removeFromParent(); }},
        {"button removes its layer", ControlEvent::TouchUpInside,
         [](ControlButton*, Node* layer) { layer->removeFromParent(); }},
        {"scene replaced", ControlEvent::TouchUpInside,
         [](ControlButton*, Node*) { Director::getInstance()->replaceScene(Scene::create()); }},
        {"engine reset drops the scene at once", ControlEvent::TouchUpInside,
         [](ControlButton*, Node*) { Director::getInstance()->reset(); }},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        // Each case gets a new scene because an earlier one may have replaced or dropped its own.
        // The frame that follows lets it enter.
        Director::getInstance()->replaceScene(scene);
        frames(1);
        ASSERT_TRUE(scene->isRunning()) << c.name;
        Layer* layer = Layer::create();
        scene->addChild(layer);
        ControlButton* b = ControlButton::create(bordered(kButtonOff));
        b->setPreferredSize(Size(100, 50));
        b->setPosition(320, 568);
        layer->addChild(b);
        // Does not own the button, so it can show at the end whether the button was freed.
        WeakRef<ControlButton> weak(b);
        int reports = 0;
        auto act = c.act;
        // The layer is the target, so in the cases that drop the layer the handler's own target
        // goes away while the handler is running.
        b->addTargetWithActionForControlEvents(
            layer,
            [&reports, act, layer](Ref* sender, ControlEvent e) {
                // Counted before acting, because the action may take the button and the layer
                // away; nothing of theirs is used afterwards.
                ++reports;
                // Drags are counted but do not trigger the action, so a case set for the release
                // gets as far as the release.
                if (e == ControlEvent::TouchDown || e == ControlEvent::TouchUpInside)
                    act(static_cast<ControlButton*>(sender), layer);
            },
            c.when | ControlEvent::TouchDragInside | ControlEvent::TouchUpInside);
        down(kIn);
        move(kIn2);
        up(kIn2);
        // Gives a pending scene change and the autorelease pool time to let go of what they hold.
        frames(3);
        EXPECT_GE(reports, 1) << c.name;
        if (c.when == ControlEvent::TouchDown) {
            // The move and release were sent too, so a count of one proves that neither reached
            // the removed button.
            EXPECT_EQ(reports, 1) << c.name;  // gone before the rest
        }
        EXPECT_TRUE(weak.expired()) << c.name;
        // A touch whose control vanished halfway must not stay on the dispatcher's books.
        EXPECT_EQ(touches()->activeTouchCount(), 0u) << c.name;
    }
}
