/*
 * Bends an inner action's progress with a power curve; a clone copies the inner action too.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace stage {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseIn();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

EaseIn* EaseIn::clone() const {
    auto* copy = new EaseIn();
    copy->initWithAction(getInnerAction()->clone());
    copy->rate_ = rate_;
    return finishClone(copy);
}

// At rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace stage
