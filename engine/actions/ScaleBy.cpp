/*
 * Derives the end scale of each axis at start and interpolates both axes independently. The
 * factors stay untouched, so clones and restarts work from them.
 */
#include "engine/actions/ScaleBy.h"

namespace stage {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->factorX_ = factorX;
    action->factorY_ = factorY;
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    auto* copy = new ScaleBy();
    copy->initWithDuration(getDuration());
    copy->factorX_ = factorX_;
    copy->factorY_ = factorY_;
    return finishClone(copy);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Each start multiplies the current scale: a factor of 2 takes 1 to 2, and a second run takes
    // 2 to 4.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

void ScaleBy::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    node->setScaleX(lerp(startX_, endX_, t));
    node->setScaleY(lerp(startY_, endY_, t));
}

}  // namespace stage
