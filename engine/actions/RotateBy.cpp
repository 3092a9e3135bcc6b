/*
 * Adds an angle to the rotation found at start and interpolates between the two, without folding
 * the end, so turns beyond 360 degrees are played in full.
 */
#include "engine/actions/RotateBy.h"

#include <cmath>

namespace stage {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = degrees;
    action->autorelease();
    return action;
}

RotateBy* RotateBy::clone() const {
    auto* copy = new RotateBy();
    copy->initWithDuration(getDuration());
    copy->delta_ = delta_;
    return finishClone(copy);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    float start = target->getRotation();
    // The remainder keeps its sign: 730 becomes 10 and -370 becomes -10.
    if (std::fabs(start) >= 360.f) {
        start = std::fmod(start, 360.f);
        target->setRotation(start);
    }
    start_ = start;
    end_ = start + delta_;
}

void RotateBy::update(float t) {
    if (Node* node = getTarget()) node->setRotation(lerp(start_, end_, t));
}

}  // namespace stage
