/*
 * Binds an action to its node; the defaults finish at once without effect.
 */
#include "engine/actions/Action.h"

namespace stage {

void Action::startWithTarget(Node* target) {
    target_.reset(target);
    ++runs_;
}

void Action::stop() { target_.reset(); }

void Action::update(float) {}

bool Action::isDone() const { return true; }

}  // namespace stage
