/*
 * Presets the inherited fade with a target of 255; the starting opacity is read from the node at
 * start.
 */
#include "engine/actions/FadeIn.h"

namespace stage {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithOpacity(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    auto* copy = new FadeIn();
    copy->initWithOpacity(getDuration(), 255);
    return finishClone(copy);
}

}  // namespace stage
