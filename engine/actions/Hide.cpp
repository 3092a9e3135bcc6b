/*
 * Switches the target's visibility off on update, and does nothing without a target; clones need
 * no state.
 */
#include "engine/actions/Hide.h"

namespace stage {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const { return finishClone(new Hide()); }

void Hide::update(float) {
    if (Node* node = getTarget()) node->setVisible(false);
}

}  // namespace stage
