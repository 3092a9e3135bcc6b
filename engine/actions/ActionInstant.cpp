/*
 * Applies the whole effect in one step, marked done before update runs.
 */
#include "engine/actions/ActionInstant.h"

namespace stage {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace stage
