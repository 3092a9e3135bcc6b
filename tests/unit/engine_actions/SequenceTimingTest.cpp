/*
 * Checks on which frame delays, callbacks, spawns and repeats take effect. The tests put a node in
 * the running scene, run an action on it, step frames by hand and compare the logged calls or the
 * node's state with numbers worked out from the durations. Where the frame length matters, the
 * director's main loop is driven directly with a chosen step; elsewhere the fixture's frame helper
 * is used. A frame's number must be set before the frame is stepped, since callbacks read it while
 * they run.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "unit/engine_actions/ActionTestSupport.h"

using namespace stage;
using actiontest::ActionTest;

namespace {

// Notes the frame on which each named callback fires.
struct FrameLog {
    // The test loop advances this before each step, so the first frame stepped is number 1.
    int frame = 0;
    std::vector<std::pair<std::string, int>> calls;
    CallFunc* mark(const std::string& name) {
        // The callback keeps a pointer to this log, so the log must stay in place and outlive any
        // action that can still fire.
        return CallFunc::create([this, name] { calls.emplace_back(name, frame); });
    }
};

}  // namespace

using SequenceTiming = ActionTest;

TEST_F(SequenceTiming, CallbacksFireOnTheFrameTheirTurnComes) {
    struct Case {
        std::string name;
        float dt;
        std::function<Action*(FrameLog&)> make;
        std::vector<std::pair<std::string, int>> expected;
    };
    const float k60 = 1.f / 60, k30 = 1.f / 30;
    const Case cases[] = {
        {"1 s delay then a call", k60,
         [](FrameLog& l) { return Sequence::create({DelayTime::create(1.0f), l.mark("a")}); }, {{"a", 60}}},
        {"the same at 30 frames a second", k30,
         [](FrameLog& l) { return Sequence::create({DelayTime::create(1.0f), l.mark("a")}); }, {{"a", 30}}},
        {"calls between delays; calls in a row share a frame", k60,
         [](FrameLog& l) {
             // The leading call has nothing to wait for and fires in frame 1. Each 0.5 s delay is
             // 30 frames, so "a" lands on 30 and the last two on 60.
             return Sequence::create({l.mark("first"), DelayTime::create(0.5f), l.mark("a"), DelayTime::create(0.5f),
                                      l.mark("b"), l.mark("c")});
         },
         {{"first", 1}, {"a", 30}, {"b", 60}, {"c", 60}}},
        {"nested sequences", k60,
         [](FrameLog& l) {
             // 0.25 s is 15 frames. The second inner sequence starts when the first ends, so its
             // call comes at 15 + 15 = 30.
             return Sequence::create({Sequence::create({DelayTime::create(0.25f), l.mark("inner")}),
                                      Sequence::create({DelayTime::create(0.25f), l.mark("outer")})});
         },
         {{"inner", 15}, {"outer", 30}}},
        {"spawn parts end at their own length", k60,
         [](FrameLog& l) {
             // The parts share one start: 0.1 s is 6 frames and 0.2 s is 12. The bare call is
             // listed last but fires first, having no delay.
             return Spawn::create({Sequence::create({DelayTime::create(0.1f), l.mark("short")}),
                                   Sequence::create({DelayTime::create(0.2f), l.mark("long")}), l.mark("now")});
         },
         {{"now", 1}, {"short", 6}, {"long", 12}}},
        {"repeat three times", k60,
         [](FrameLog& l) { return Repeat::create(Sequence::create({DelayTime::create(0.2f), l.mark("r")}), 3); },
         {{"r", 12}, {"r", 24}, {"r", 36}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLog log;
        Node* node = addNode();
        node->runAction(c.make(log));
        // Stepping runs on to frame 120, well past the last expected call at 60, so a late or
        // repeated callback would show in the log.
        for (log.frame = 1; log.frame <= 120; ++log.frame) Director::getInstance()->mainLoop(c.dt);
        EXPECT_EQ(log.calls, c.expected);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

// A sequence run from a timer counts the frame it was run in: the timers of a frame run
// before its actions.
TEST_F(SequenceTiming, ActionRunFromATimerStartsInThatFrame) {
    FrameLog log;
    Node* node = addNode();
    // With no delay the timer fires in the first frame, and that frame already counts towards the
    // 1 s. The call is therefore due on frame 60, not 61.
    node->scheduleOnce([&](float) { node->runAction(Sequence::create({DelayTime::create(1.0f), log.mark("a")})); },
                       0.f, "start");
    for (log.frame = 1; log.frame <= 100; ++log.frame) frames(1);
    EXPECT_EQ(log.calls, (std::vector<std::pair<std::string, int>>{{"a", 60}}));
}

TEST_F(SequenceTiming, RepeatForeverRotationKeepsItsRhythm) {
    Node* node = addNode();
    // This reference keeps the action valid for the later check, whatever the node does with its
    // own.
    RefPtr<Action> spin = RepeatForever::create(RotateBy::create(1.0f, 360.f));
    node->runAction(spin.get());
    frames(150);
    // 150 frames are 2.5 s, or 900 degrees; less two whole turns that leaves 180.
    EXPECT_NEAR(node->getRotation(), 180.f, 0.01f);
    EXPECT_FALSE(spin->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // An hour of spinning: the angle stays small and the turn stays on the beat.
    frames(60 * 3600 - 150 + 15);
    EXPECT_GE(node->getRotation(), 0.f);
    EXPECT_LT(node->getRotation(), 360.f);
    // In total 3600 s and 15 frames have run: whole turns plus a quarter, hence 90. The wide
    // tolerance allows for rounding error summed over 216,015 frames.
    EXPECT_NEAR(node->getRotation(), 90.f, 0.5f);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTiming, RepeatForeverCarriesTheSurplusOfEachRound) {
    // 0.1 s rounds in 0.03 s frames: rounds end between frames, and none is lost.
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    // 1000 steps of 0.03 s make 30 s. If the surplus were dropped, each round would take four
    // frames (0.12 s) and only 250 calls would come.
    for (int i = 0; i < 1000; ++i) Director::getInstance()->mainLoop(0.03f);
    EXPECT_EQ(calls, 300);  // 30 s of rounds
}

TEST_F(SequenceTiming, RepeatForeverOfAnInstantRoundRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    // A round without length uses up no time, so looping until the frame's time is spent would
    // never end; one round per frame is the rule.
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(SequenceTiming, CallFuncNGetsItsNodeAndEmptyPartsAreHarmless) {
    Node* node = addNode();
    Node* seen = nullptr;
    // The null part and the empty sequence take no time, so the call still fires in the first
    // frame.
    node->runAction(Sequence::create({nullptr, Sequence::create({}), CallFuncN::create([&](Node* n) { seen = n; })}));
    frames(1);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A missing inner action yields null instead of a repeat that has nothing to run, and running
    // null is passed back as null.
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}
