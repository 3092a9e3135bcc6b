/*
 * Checks the base control: its event bits, state, touch registration, hit test and handler list.
 * Most of the handler tests call the sending method directly, with no touch involved, and log
 * which handlers ran. Handlers are tied weakly to a target object, so several tests let a target
 * or the control itself die and check that nothing dead is called. Frames are stepped where
 * pending autoreleases must be settled before ownership is tested.
 */
#include <string>
#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/input/Touch.h"
#include "unit/engine_controls/ControlsFixture.h"

using namespace stage;
using stagetest::ControlsTest;
using stagetest::eventName;

namespace {

// An engine object to hold handlers weakly.
class Target : public Node {
public:
    static Target* create() {
        auto* t = new Target();
        t->init();
        t->autorelease();
        return t;
    }
};

// The caller doesn't own the result. A test that steps frames must first add it to the scene or
// hold a reference.
Control* makeControl(Size size) {
    Control* c = Control::create();
    c->setContentSize(size);
    return c;
}

}  // namespace

TEST_F(ControlsTest, EventBitsKeepTheirValues) {
    // Screens store these as unsigned ints; the numbering must not move.
    EXPECT_EQ(toBits(ControlEvent::TouchDown), 1u);
    EXPECT_EQ(toBits(ControlEvent::TouchDragInside), 2u);
    EXPECT_EQ(toBits(ControlEvent::TouchDragOutside), 4u);
    EXPECT_EQ(toBits(ControlEvent::TouchDragEnter), 8u);
    EXPECT_EQ(toBits(ControlEvent::TouchDragExit), 16u);
    EXPECT_EQ(toBits(ControlEvent::TouchUpInside), 32u);
    EXPECT_EQ(toBits(ControlEvent::TouchUpOutside), 64u);
    EXPECT_EQ(toBits(ControlEvent::TouchCancel), 128u);
    EXPECT_EQ(toBits(ControlEvent::ValueChanged), 256u);
    // The nine event bits add up to 511, and 511 - 1 = 510. The complement stays within those bits
    // and does not set the rest of the unsigned int.
    EXPECT_EQ(toBits(~ControlEvent::TouchDown), 510u);
}

TEST_F(ControlsTest, StateIsDisabledBeforeHighlightedBeforeSelected) {
    Control* c = makeControl(Size(10, 10));
    EXPECT_EQ(c->getState(), ControlState::Normal);
    // The flags are kept side by side and the state is the strongest one set, so the selection
    // shows again once the stronger ones are cleared.
    c->setSelected(true);
    EXPECT_EQ(c->getState(), ControlState::Selected);
    c->setHighlighted(true);
    EXPECT_EQ(c->getState(), ControlState::Highlighted);
    c->setEnabled(false);
    EXPECT_EQ(c->getState(), ControlState::Disabled);
    c->setEnabled(true);
    c->setHighlighted(false);
    EXPECT_EQ(c->getState(), ControlState::Selected);
}

TEST_F(ControlsTest, ControlIsPlacedByItsAnchorAndRegistersOnlyWhileRunning) {
    Control* c = makeControl(Size(100, 50));
    c->setPosition(320, 568);
    // The anchor is the middle: 320 - 50 = 270 and 568 - 25 = 543.
    EXPECT_EQ(c->getBoundingBox(), Rect(270, 543, 100, 50));
    EXPECT_FALSE(touches()->hasDelegate(static_cast<Ref*>(c)));
    scene_->addChild(c);
    EXPECT_TRUE(touches()->hasDelegate(static_cast<Ref*>(c)));
    EXPECT_EQ(c->getTouchPriority(), 0);
    EXPECT_TRUE(c->isSwallowsTouches());
    // Removal may drop the last other reference, and the pointer is still needed for the check
    // after it.
    RefPtr<Control> keep(c);
    c->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(static_cast<Ref*>(c)));
}

TEST_F(ControlsTest, TouchInsideUsesTheWholeTransform) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    scene_->addChild(parent);
    Control* c = makeControl(Size(20, 10));
    c->setAnchorPoint(Point(0, 0));
    // The parent doubles lengths and starts at 100: the corner is 100 + 2 * 10 = 120, and the far
    // side is 120 + 2 * 20 = 160 by 120 + 2 * 10 = 140.
    c->setPosition(10, 10);  // world box: (120, 120) to (160, 140)
    parent->addChild(c);
    struct Case {
        // Points on the border count as inside; those one point beyond it do not.
        Point at;
        bool inside;
    } cases[] = {
        {{120, 120}, true}, {{160, 140}, true}, {{140, 130}, true},
        {{119, 130}, false}, {{161, 130}, false}, {{140, 141}, false}, {{130, 119}, false},
    };
    for (const Case& k : cases) {
        RefPtr<Touch> t(new Touch(1, k.at));
        // A new object starts with one reference and the smart pointer adds its own. Dropping the
        // first leaves the pointer as sole owner; without this the touch would leak.
        t->release();
        EXPECT_EQ(c->isTouchInside(t.get()), k.inside) << k.at.x << "," << k.at.y;
    }
}

TEST_F(ControlsTest, HandlersRunPerEventBitInOrderOfAddition) {
    Control* c = makeControl(Size(10, 10));
    Target* a = Target::create();
    Target* b = Target::create();
    std::vector<std::string> log;
    // A "!" is added to the log if the sender is not the control, so a wrong sender fails the
    // comparison.
    c->addTargetWithActionForControlEvents(
        a, [&](Ref* sender, ControlEvent e) { log.push_back(std::string("a.") + eventName(e) + (sender == c ? "" : "!")); },
        ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    c->addTargetWithActionForControlEvents(
        b, [&](Ref*, ControlEvent e) { log.push_back(std::string("b.") + eventName(e)); }, ControlEvent::TouchUpInside);
    // A combined mask is split into single events, lowest bit first: Down (1) runs before UpInside
    // (32) although it is written second. Cancel has no handler and adds nothing.
    c->sendActionsForControlEvents(ControlEvent::TouchUpInside | ControlEvent::TouchDown | ControlEvent::TouchCancel);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Down", "a.UpInside", "b.UpInside"}));

    log.clear();
    // Takes away one bit of the registration; the same handler stays in place for Down.
    c->removeTargetWithActionForControlEvents(a, ControlEvent::TouchUpInside);
    c->sendActionsForControlEvents(ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Down", "b.UpInside"}));

    log.clear();
    // A null target matches handlers of whatever target.
    c->removeTargetWithActionForControlEvents(nullptr, ControlEvent::AllEvents);
    c->sendActionsForControlEvents(ControlEvent::AllEvents);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c->countHandlersForControlEvents(ControlEvent::AllEvents), 0u);
}

TEST_F(ControlsTest, DeadTargetIsNeverCalledAndIsDropped) {
    Control* c = makeControl(Size(10, 10));
    scene_->addChild(c);
    int calls = 0;
    WeakRef<Target> weak;
    {
        RefPtr<Target> target(Target::create());
        // Tracks the target without keeping it alive beyond the inner block.
        weak.reset(target.get());
        c->addTargetWithActionForControlEvents(target.get(), [&](Ref*, ControlEvent) { ++calls; },
                                               ControlEvent::TouchUpInside);
        frames(1);  // the pool lets go; only `target` holds it
        EXPECT_EQ(c->countHandlersForControlEvents(ControlEvent::TouchUpInside), 1u);
    }
    EXPECT_TRUE(weak.expired());
    // No event has been sent since the target died, so the count itself must leave out dead
    // targets.
    EXPECT_EQ(c->countHandlersForControlEvents(ControlEvent::TouchUpInside), 0u);
    c->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(calls, 0);
}

TEST_F(ControlsTest, HandlerWithoutTargetRunsAsLongAsTheControl) {
    Control* c = makeControl(Size(10, 10));
    int calls = 0;
    // With no target there is no other object's life to follow. The counter is captured by
    // reference and must outlive the last send.
    c->addTargetWithActionForControlEvents(nullptr, [&](Ref*, ControlEvent) { ++calls; }, ControlEvent::ValueChanged);
    c->sendActionsForControlEvents(ControlEvent::ValueChanged);
    // The handler isn't registered for this event, so the count stays at one.
    c->sendActionsForControlEvents(ControlEvent::TouchDown);
    EXPECT_EQ(calls, 1);
}

TEST_F(ControlsTest, HandlersMayChangeTheListWhileItIsWalked) {
    Control* c = makeControl(Size(10, 10));
    Target* a = Target::create();
    Target* b = Target::create();
    std::vector<std::string> log;
    // The first handler removes the second and adds a third; the second is not called,
    // the third waits for the next event.
    c->addTargetWithActionForControlEvents(
        a,
        [&](Ref*, ControlEvent) {
            log.push_back("a");
            // The second handler is removed before its turn, so the walk must check that an entry
            // is still registered before calling it.
            c->removeTargetWithActionForControlEvents(b, ControlEvent::AllEvents);
            c->addTargetWithActionForControlEvents(a, [&](Ref*, ControlEvent) { log.push_back("late"); },
                                                   ControlEvent::TouchDown);
        },
        ControlEvent::TouchDown);
    c->addTargetWithActionForControlEvents(b, [&](Ref*, ControlEvent) { log.push_back("b"); }, ControlEvent::TouchDown);
    c->sendActionsForControlEvents(ControlEvent::TouchDown);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(ControlsTest, HandlerThatReleasesTheLastReferenceToTheControlReturnsSafely) {
    WeakRef<Control> weak;
    // Counts runs of the second handler that find the control already without a parent, which
    // proves that the removal came first.
    int after = 0;
    {
        Control* c = makeControl(Size(10, 10));
        scene_->addChild(c);
        weak.reset(c);
        c->addTargetWithActionForControlEvents(
            nullptr, [](Ref* sender, ControlEvent) { static_cast<Node*>(sender)->removeFromParent(); },
            ControlEvent::TouchUpInside);
        // A second handler still runs on a live control.
        c->addTargetWithActionForControlEvents(
            nullptr, [&](Ref* sender, ControlEvent) { after += static_cast<Node*>(sender)->getParent() == nullptr; },
            ControlEvent::TouchUpInside);
        frames(1);  // only the scene holds it now
        // The first handler drops the scene's reference, the last one left. The send must hold the
        // control itself until the second handler has run.
        c->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    }
    EXPECT_EQ(after, 1);
    // No frame has run since the send, so the control must be freed as the send returns and not
    // when the pool is next drained.
    EXPECT_TRUE(weak.expired());
}
