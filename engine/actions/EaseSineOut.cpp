/*
 * Eases an inner action's progress with a sine.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace stage {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* ease = new EaseSineOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineOut* EaseSineOut::clone() const {
    auto* copy = new EaseSineOut();
    copy->initWithAction(getInnerAction()->clone());
    return finishClone(copy);
}

// The factor is half of pi, so 0 to 1 maps onto 0 to 1; t = 0.5 gives about 0.707.
float EaseSineOut::ease(float t) const { return std::sin(t * 1.57079632679f); }

}  // namespace stage
