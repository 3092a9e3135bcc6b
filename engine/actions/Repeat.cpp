/*
 * Maps its own progress onto rounds of one inner action, which it starts, updates to the end and
 * stops in turn. One update may finish several rounds.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace stage {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->initWithAction(action, times);
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    inner_.reset(action);
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    auto* copy = new Repeat();
    copy->initWithAction(inner_->clone(), times_);
    return finishClone(copy);
}

void Repeat::startWithTarget(Node* target) {
    // A restart in mid-round must end the old inner run first.
    if (innerRunning_) inner_->stop();
    ActionInterval::startWithTarget(target);
    rounds_ = 0;
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    const unsigned run = getRunNumber();
    const float round = inner_->getDuration();
    const float now = t * getDuration();
    // With three rounds of 2 seconds, t = 0.5 is second 3: round one is finished, and round two
    // gets (3 - 2) / 2 = 0.5.
    while (rounds_ < times_) {
        const float roundStart = round * static_cast<float>(rounds_);
        const bool finished = t >= 1.f || now + kTimeSlack >= roundStart + round;
        if (!finished) {
            inner_->update(round > 0 ? std::clamp((now - roundStart) / round, 0.f, 1.f) : 1.f);
            return;
        }
        inner_->update(1.f);
        // The inner update may have stopped or restarted this action; the round state then no
        // longer belongs to this run.
        if (!isStillRun(run)) return;
        inner_->stop();
        innerRunning_ = false;
        ++rounds_;
        if (rounds_ < times_) {
            inner_->startWithTarget(node);
            innerRunning_ = true;
        }
    }
}

}  // namespace stage
