/*
 * Turns summed frame times into progress.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace stage {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(0.f, dt);
    float t = 1.f;
    // Dividing only while not done keeps a zero duration out of the division and makes the last
    // progress exactly 1.
    if (!isDone()) t = std::min(1.f, elapsed_ / getDuration());
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= getDuration(); }

}  // namespace stage
