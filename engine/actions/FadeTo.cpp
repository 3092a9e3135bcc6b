/*
 * Interpolates opacity from the value the node has at start to a fixed end value, so a restart
 * fades from the current opacity.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

namespace stage {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithOpacity(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithOpacity(float duration, std::uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    auto* copy = new FadeTo();
    copy->initWithOpacity(getDuration(), end_);
    return finishClone(copy);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    // Rounded because the cast alone would truncate: from 0 to 255, t = 0.5 gives 127.5 and sets
    // 128.
    float value = std::round(lerp(static_cast<float>(start_), static_cast<float>(end_), t));
    node->setOpacity(static_cast<std::uint8_t>(value));
}

}  // namespace stage
