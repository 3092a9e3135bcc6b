/*
 * Shows the target on each update, whatever the progress value; without a target nothing happens.
 */
#include "engine/actions/Show.h"

namespace stage {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const { return finishClone(new Show()); }

void Show::update(float) {
    if (Node* node = getTarget()) node->setVisible(true);
}

}  // namespace stage
