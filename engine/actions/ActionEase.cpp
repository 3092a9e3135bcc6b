/*
 * Drives an inner action through a curve: the ease keeps the time, while the inner action is
 * started, stopped and given bent progress, but not stepped.
 */
#include "engine/actions/ActionEase.h"

namespace stage {

bool ActionEase::initWithAction(ActionInterval* action) {
    inner_.reset(action);
    return initWithDuration(action ? action->getDuration() : 0.f);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!inner_ || !isRunning()) return;
    inner_->update(t >= 1.f ? 1.f : ease(t));
}

}  // namespace stage
