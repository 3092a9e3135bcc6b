/*
 * Builds an interval that carries only a duration; a clone takes that length and none of the
 * progress made.
 */
#include "engine/actions/DelayTime.h"

namespace stage {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    auto* copy = new DelayTime();
    copy->initWithDuration(getDuration());
    return finishClone(copy);
}

}  // namespace stage
