#pragma once
// Timers keyed by (target, key), advanced once per frame by the director.
//
// Targets are held weakly: a timer whose target has died is dropped, never called.
// Timers may be scheduled and unscheduled from inside a timer callback; a timer added
// during a walk first runs on the next frame.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"

namespace stage {

using SchedulerFunc = std::function<void(float dt)>;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `fn` every `interval` seconds (0: every frame), first after `delay`, for
    // `repeat` + 1 times in all (kRepeatForever: until unscheduled). Scheduling an
    // existing (target, key) again updates its interval and keeps its timer.
    // `target` may be null for a timer that belongs to nobody.
    void schedule(SchedulerFunc fn, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(SchedulerFunc fn, Ref* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(fn), target, interval, kRepeatForever, 0.f, paused, key);
    }
    void unschedule(const std::string& key, const Ref* target);
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Pausing a target holds all its timers (and those scheduled for it later) in place.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Runs `fn` on the main thread at the start of the next update. Thread-safe.
    void performFunctionInMainThread(std::function<void()> fn);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every timer by dt seconds.
    void update(float dt);

private:
    struct Timer;
    Timer* find(const std::string& key, const Ref* target) const;
    void sweep();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::set<const Ref*> pausedTargets_;
    bool walking_ = false;
    float timeScale_ = 1.f;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
};

}  // namespace stage
