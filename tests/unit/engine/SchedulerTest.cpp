/*
 * Drives a local Scheduler by hand in steps of 1/60 s and counts or logs the callbacks, so timing
 * is checked in frames without a real clock. The tests cover interval, delay and repeat
 * arithmetic, pausing, changes made from inside a callback, a target that dies, and the order of
 * work within one update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Scheduler.h"

using namespace stage;

namespace {

struct Target : Ref {};

constexpr float kFrame = 1.f / 60.f;

void run(Scheduler& s, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 30 even if the division
    // lands just below it.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) s.update(kFrame);
}

}  // namespace

TEST(Scheduler, IntervalsDelayAndRepeatCount) {
    struct Case {
        float interval, delay;
        unsigned repeat;
        float runFor;
        int expected;
    };
    const Case cases[] = {
        {0.f, 0.f, Scheduler::kRepeatForever, 1.f, 60},   // every frame
        {0.2f, 0.f, Scheduler::kRepeatForever, 1.f, 5},   // 12 frames each despite float rounding
        {0.1f, 0.f, Scheduler::kRepeatForever, 2.f, 20},
        {0.5f, 0.f, 2, 10.f, 3},                          // repeat 2 means three calls
        {0.f, 1.f, 0, 2.f, 1},                            // once, after the delay
        {0.5f, 1.f, Scheduler::kRepeatForever, 2.f, 3},   // at 1.0, 1.5, 2.0
    };
    for (const auto& c : cases) {
        Scheduler s;
        Target t;
        int calls = 0;
        // The call takes repeat before delay, the reverse of the fields in Case.
        s.schedule([&](float) { ++calls; }, &t, c.interval, c.repeat, c.delay, false, "k");
        run(s, c.runFor);
        EXPECT_EQ(calls, c.expected) << "interval " << c.interval << " delay " << c.delay;
    }
}

TEST(Scheduler, PausedTargetHoldsItsTimers) {
    Scheduler s;
    Target t;
    int calls = 0;
    // The true starts the timer paused, so 60 frames pass without a call until resumeTarget.
    s.schedule([&](float) { ++calls; }, &t, 0.f, true, "k");
    run(s, 1.f);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&t);
    run(s, 0.5f);
    EXPECT_EQ(calls, 30);
    s.pauseTarget(&t);
    run(s, 0.5f);
    EXPECT_EQ(calls, 30);
}

TEST(Scheduler, UnscheduleFromInsideCallbackStopsAtOnceAndSparesOthers) {
    Scheduler s;
    Target t;
    std::vector<std::string> order;
    // Removes itself while its own callback is running, then b, which is due later in the same
    // walk. c must still run in both updates.
    s.schedule([&](float) { order.push_back("a"); s.unschedule("a", &t); s.unschedule("b", &t); }, &t, 0.f, false, "a");
    s.schedule([&](float) { order.push_back("b"); }, &t, 0.f, false, "b");
    s.schedule([&](float) { order.push_back("c"); }, &t, 0.f, false, "c");
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "c"}));
}

TEST(Scheduler, TimerAddedDuringWalkStartsNextFrameAndRescheduleKeepsOneTimer) {
    Scheduler s;
    Target t;
    int inner = 0;
    // outer fires every frame. Frame 1 adds inner, which waits; frames 2 and 3 reschedule it under
    // the same key, yet it fires once in each.
    s.schedule([&](float) { s.schedule([&](float) { ++inner; }, &t, 0.f, false, "inner"); }, &t, 0.f, false, "outer");
    s.update(kFrame);
    EXPECT_EQ(inner, 0);
    s.update(kFrame);  // outer reschedules "inner", which must not duplicate it
    EXPECT_EQ(inner, 1);
    s.update(kFrame);
    EXPECT_EQ(inner, 2);
}

TEST(Scheduler, DeadTargetIsNeverCalled) {
    Scheduler s;
    auto* t = new Target();
    int calls = 0;
    s.schedule([&](float) { ++calls; }, t, 0.f, false, "k");
    t->release();
    s.update(kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.isScheduled("k", t));
}

TEST(Scheduler, MainThreadQueueRunsBeforeTimers) {
    Scheduler s;
    std::vector<int> order;
    // Scheduled before the function is queued, yet expected second, so the result cannot come from
    // the order of the calls here.
    s.schedule([&](float) { order.push_back(2); }, nullptr, 0.f, false, "k");
    s.performFunctionInMainThread([&] { order.push_back(1); });
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
