/*
 * Fixes both end points when the action starts, then interpolates between them, overwriting the
 * node's position on each update.
 */
#include "engine/actions/MoveBy.h"

namespace stage {

MoveBy* MoveBy::create(float duration, const Point& offset) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->offset_ = offset;
    action->autorelease();
    return action;
}

MoveBy* MoveBy::clone() const {
    auto* copy = new MoveBy();
    copy->initWithDuration(getDuration());
    copy->offset_ = offset_;
    return finishClone(copy);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getPosition();
    // Recomputed at each start, so repeats add up: offset 5 from x = 10 ends at 15, then 20.
    end_ = start_ + offset_;
}

void MoveBy::update(float t) {
    if (Node* node = getTarget()) node->setPosition(lerp(start_, end_, t));
}

}  // namespace stage
