/*
 * Interpolates each axis from the scale read at start to a fixed end scale. A clone copies just
 * the end values and the duration.
 */
#include "engine/actions/ScaleTo.h"

namespace stage {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    action->autorelease();
    return action;
}

ScaleTo* ScaleTo::clone() const {
    auto* copy = new ScaleTo();
    copy->initWithDuration(getDuration());
    copy->endX_ = endX_;
    copy->endY_ = endY_;
    return finishClone(copy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Read per axis, so a node scaled unevenly reaches both end values at the same moment.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    node->setScaleX(lerp(startX_, endX_, t));
    node->setScaleY(lerp(startY_, endY_, t));
}

}  // namespace stage
