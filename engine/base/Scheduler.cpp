/*
 * Each update runs the queued main-thread functions, then walks the timers. During the walk a
 * removal only sets a flag and a new timer is marked fresh; the sweep afterwards does the erasing,
 * which lets callbacks change the schedule. The mutex guards the function queue alone, so timers
 * and pauses belong to the thread that calls update.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace stage {

// elapsed counts from the last call, or from scheduling before the first one. repeat is the number
// of calls wanted after the first, fired the number already made.
struct Scheduler::Timer {
    SchedulerFunc fn;
    const Ref* target = nullptr;  // identity only; liveness through `weak`
    WeakRef<Ref> weak;
    bool hasTarget = false;
    std::string key;
    float interval = 0;
    float delay = 0;
    float elapsed = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    bool delayDone = false;
    bool removed = false;
    bool fresh = false;  // added during the current walk
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::find(const std::string& key, const Ref* target) const {
    for (auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerFunc fn, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    // Pausing applies to the whole target, so this also holds its other timers. Passing false does
    // not resume a paused target.
    if (paused && target) pausedTargets_.insert(target);
    // Only the interval and function change; elapsed time, delay and repeat count carry on.
    if (Timer* existing = find(key, target)) {
        existing->interval = std::max(0.f, interval);
        existing->fn = std::move(fn);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->weak.reset(target);
    t->hasTarget = target != nullptr;
    t->key = key;
    t->interval = std::max(0.f, interval);
    t->delay = std::max(0.f, delay);
    // Without a delay the first call waits one interval. With interval 0.5, a delay of 0 fires
    // first at 0.5 s, and a delay of 2 fires at 2 s and then 2.5 s.
    t->delayDone = t->delay <= 0;
    t->repeat = repeat;
    t->fresh = walking_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    // Erasing during a walk would shift the indexes and destroy a timer update is still using.
    if (Timer* t = find(key, target)) t->removed = true;
    if (!walking_) sweep();
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->removed = true;
    }
    pausedTargets_.erase(target);
    if (!walking_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->removed = true;
    pausedTargets_.clear();
    if (!walking_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const { return find(key, target) != nullptr; }

void Scheduler::pauseTarget(const Ref* target) { pausedTargets_.insert(target); }
void Scheduler::resumeTarget(const Ref* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(const Ref* target) const { return pausedTargets_.count(target) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(fn));
}

void Scheduler::sweep() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
}

void Scheduler::update(float dt) {
    std::vector<std::function<void()>> queued;
    {
        // The lock covers only the swap. A queued function may queue another, which would deadlock
        // if the lock were held; that one runs in the next update.
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        queued.swap(mainThreadQueue_);
    }
    for (auto& fn : queued) fn();

    dt *= timeScale_;
    // A small tolerance so that 12 frames of 1/60 s make one 0.2 s interval despite
    // float rounding.
    constexpr float kSlack = 1e-4f;
    walking_ = true;
    // Goes by index because a callback may add timers and make the vector reallocate; the Timer
    // objects themselves don't move.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->fresh) continue;
        if (t->hasTarget && !t->weak) {
            t->removed = true;
            continue;
        }
        if (t->target && pausedTargets_.count(t->target)) continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed + kSlack < t->delay) continue;
            t->delayDone = true;
        } else if (t->elapsed + kSlack < t->interval) {
            continue;
        }
        float fireDt = t->elapsed;
        // A timer fires at most once per update and gets the whole time passed: interval 0.2 with
        // a step of 0.5 makes one call with 0.5, and nothing is carried over.
        t->elapsed = 0;
        // With repeat = 2 the calls see fired = 0, 1 and 2, and the third is the last.
        bool last = t->repeat != kRepeatForever && t->fired >= t->repeat;
        ++t->fired;
        // Keep the function alive while it runs: it may reschedule or unschedule itself.
        SchedulerFunc fn = t->fn;
        // Marked before the call so that the function can schedule the same key afresh, as find
        // skips removed timers.
        if (last) t->removed = true;
        fn(fireDt);
    }
    walking_ = false;
    for (auto& t : timers_) t->fresh = false;
    sweep();
}

}  // namespace stage
