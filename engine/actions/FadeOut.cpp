/*
 * Presets the inherited fade with a target of 0, so it begins at whatever opacity the node has at
 * start.
 */
#include "engine/actions/FadeOut.h"

namespace stage {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithOpacity(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    auto* copy = new FadeOut();
    copy->initWithOpacity(getDuration(), 0);
    return finishClone(copy);
}

}  // namespace stage
