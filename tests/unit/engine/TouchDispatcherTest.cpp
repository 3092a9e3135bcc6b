/*
 * Checks which layers a touch reaches, and in what order. Pad takes touches one at a time and may
 * claim them, while Wide receives what is left as sets. Both write to the fixture's log, which the
 * tests compare as a whole, so a missing, extra or misplaced call fails alike. Touches are fed by
 * id straight into the Director's dispatcher, with the layers placed in a scene that is already
 * running.
 */
#include <string>
#include <vector>

#include "unit/engine/EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using namespace stage;
using stagetest::EngineTest;

namespace {

// A layer that claims touches inside its box and logs every phase.
class Pad : public Layer {
public:
    static Pad* create(std::vector<std::string>* log, const std::string& name, int priority, bool swallow,
                       bool claim = true) {
        auto* p = new Pad();
        p->init();
        p->log_ = log;
        p->setName(name);
        p->claim_ = claim;
        p->setTouchMode(TouchMode::OneByOne);
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallow);
        // Switched on last, when mode, priority and swallowing are already set.
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    // The position is not looked at: claim_ alone decides whether later phases come back to this
    // pad. It is read after onBegan, so the pad must still exist when a callback that removes it
    // returns.
    bool onTouchBegan(Touch*) override {
        log_->push_back(getName() + ".began");
        if (onBegan) onBegan();
        return claim_;
    }
    void onTouchMoved(Touch*) override { log_->push_back(getName() + ".moved"); }
    void onTouchEnded(Touch*) override { log_->push_back(getName() + ".ended"); }
    void onTouchCancelled(Touch*) override { log_->push_back(getName() + ".cancelled"); }

    std::function<void()> onBegan;

private:
    std::vector<std::string>* log_ = nullptr;
    bool claim_ = true;
};

// A layer receiving the touches left over, as sets.
class Wide : public Layer {
public:
    static Wide* create(std::vector<std::string>* log) {
        auto* w = new Wide();
        w->init();
        w->log_ = log;
        w->setTouchEnabled(true);
        w->autorelease();
        return w;
    }
    void onTouchesBegan(const std::vector<Touch*>&) override { log_->push_back("std.began"); }
    void onTouchesEnded(const std::vector<Touch*>&) override { log_->push_back("std.ended"); }

private:
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

class TouchDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Runs one frame with the scene before a test adds layers to it.
        frames(1);
    }
    void tap(Point p) {
        auto* d = Director::getInstance()->getTouchDispatcher();
        d->touchBegan(1, p);
        d->touchMoved(1, p + Point(1, 1));
        d->touchEnded(1, p);
    }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowingHidesFromLaterOnes) {
    // The pads are added out of priority order, so insertion order cannot explain the result. menu
    // (-128) claims without swallowing and lets the touch pass; mask (-1) claims and swallows it,
    // so neither zero nor the Wide layer hears of it.
    scene->addChild(Pad::create(&log, "zero", 0, true));
    scene->addChild(Wide::create(&log));
    scene->addChild(Pad::create(&log, "menu", -128, false));
    scene->addChild(Pad::create(&log, "mask", -1, true));
    tap(Point(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"menu.began", "mask.began", "menu.moved", "mask.moved", "menu.ended",
                                             "mask.ended"}));
}

TEST_F(TouchDispatcherTest, UnclaimedTouchFallsThroughToLaterAndStandardDelegates) {
    // Swallowing takes effect only with a claim: first returns false, so the touch goes on and
    // first gets no later phase. second claims without swallowing, which leaves the touch for Wide
    // too. Wide does not log moves, hence no std.moved in the list.
    scene->addChild(Pad::create(&log, "first", -5, true, /*claim=*/false));
    scene->addChild(Pad::create(&log, "second", 0, false));
    scene->addChild(Wide::create(&log));
    tap(Point(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"first.began", "second.began", "std.began", "second.moved",
                                             "second.ended", "std.ended"}));
}

TEST_F(TouchDispatcherTest, EqualPrioritiesInRegistrationOrder) {
    scene->addChild(Pad::create(&log, "a", 0, false));
    scene->addChild(Pad::create(&log, "b", 0, false));
    Director::getInstance()->getTouchDispatcher()->touchBegan(1, Point(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "b.began"}));
}

TEST_F(TouchDispatcherTest, DelegateRemovingItselfAndAnotherDuringDispatch) {
    Pad* a = Pad::create(&log, "a", 0, false);
    Pad* b = Pad::create(&log, "b", 1, false);
    scene->addChild(a);
    scene->addChild(b);
    a->onBegan = [&] {
        // b has the higher number and is still waiting for its turn, so it logs nothing. The touch
        // end then finds neither pad.
        b->removeFromParent();
        a->removeFromParent();  // a is kept alive until its handler returns
    };
    auto* d = Director::getInstance()->getTouchDispatcher();
    d->touchBegan(1, Point(1, 1));
    d->touchEnded(1, Point(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchDispatcherTest, LayerLeavingTheSceneStopsReceivingAndAddedDuringDispatchWaits) {
    Pad* a = Pad::create(&log, "a", 0, false);
    scene->addChild(a);
    // late has priority -1 and would come before a, but it joins while touch 1 is being
    // dispatched. Having missed the begin, it gets no end either.
    a->onBegan = [&] { scene->addChild(Pad::create(&log, "late", -1, false)); };
    auto* d = Director::getInstance()->getTouchDispatcher();
    d->touchBegan(1, Point(1, 1));
    d->touchEnded(1, Point(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.ended"}));
    log.clear();
    a->onBegan = nullptr;
    // Keeps a alive after its removal, so its silence on touch 2 shows that it was unregistered,
    // not just destroyed.
    a->retain();
    a->removeFromParent();
    d->touchBegan(2, Point(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"late.began"}));
    a->release();
}

TEST_F(TouchDispatcherTest, TouchEndWhileDispatchIsOffArrivesAsCancel) {
    scene->addChild(Pad::create(&log, "a", 0, true));
    auto* d = Director::getInstance()->getTouchDispatcher();
    d->touchBegan(1, Point(1, 1));
    // Switched off while a still holds touch 1. The move is dropped, but the end must reach a in
    // some form, or a would go on waiting for it; it comes as a cancel. Touch 2 begins while
    // dispatch is off and is never announced.
    d->setDispatchEvents(false);
    d->touchMoved(1, Point(2, 2));
    d->touchEnded(1, Point(2, 2));
    d->touchBegan(2, Point(1, 1));
    d->setDispatchEvents(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.cancelled"}));
}
