/*
 * Works out a signed turn at start, then adds the matching share of it to the start angle on each
 * update.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

namespace stage {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    action->autorelease();
    return action;
}

RotateTo* RotateTo::clone() const {
    auto* copy = new RotateTo();
    copy->initWithDuration(getDuration());
    copy->end_ = end_;
    return finishClone(copy);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // The turn needed, folded into [-180, 180) so that the node takes the short way.
    float delta = std::fmod(end_ - start_, 360.f);
    // From 350 to 10 the remainder is -340, which becomes 20.
    if (delta >= 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
    delta_ = delta;
}

void RotateTo::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    // That turn would end at 370, so the last update sets the requested 10 itself.
    node->setRotation(t >= 1.f ? end_ : start_ + delta_ * t);
}

}  // namespace stage
