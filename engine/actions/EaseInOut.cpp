/*
 * Joins two mirrored power curves at the midpoint and applies them to an inner action's progress.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace stage {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseInOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

EaseInOut* EaseInOut::clone() const {
    auto* copy = new EaseInOut();
    copy->initWithAction(getInnerAction()->clone());
    copy->rate_ = rate_;
    return finishClone(copy);
}

float EaseInOut::ease(float t) const {
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
}

}  // namespace stage
