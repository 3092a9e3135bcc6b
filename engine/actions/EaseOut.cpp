/*
 * Bends an inner action's progress with an inverse power curve.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace stage {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

EaseOut* EaseOut::clone() const {
    auto* copy = new EaseOut();
    copy->initWithAction(getInnerAction()->clone());
    copy->rate_ = rate_;
    return finishClone(copy);
}

// At rate 2, t = 0.25 gives 0.5; rate 0 would divide by zero, so it yields the end state.
float EaseOut::ease(float t) const {
    return rate_ != 0 ? std::pow(t, 1.f / rate_) : 1.f;
}

}  // namespace stage
