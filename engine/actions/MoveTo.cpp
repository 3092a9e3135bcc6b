/*
 * Interpolates from the position read at start to a stored end point, writing the node's position
 * outright on each update.
 */
#include "engine/actions/MoveTo.h"

namespace stage {

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    action->autorelease();
    return action;
}

MoveTo* MoveTo::clone() const {
    auto* copy = new MoveTo();
    copy->initWithDuration(getDuration());
    copy->end_ = end_;
    return finishClone(copy);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the start is read here; a restart from the end point therefore leaves the node standing
    // still.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (Node* node = getTarget()) node->setPosition(lerp(start_, end_, t));
}

}  // namespace stage
