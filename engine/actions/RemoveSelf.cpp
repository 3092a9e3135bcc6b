/*
 * Detaches the target from its parent on update, as the last thing done there, so no member is
 * read after the removal.
 */
#include "engine/actions/RemoveSelf.h"

namespace stage {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    auto* copy = new RemoveSelf();
    copy->cleanup_ = cleanup_;
    return finishClone(copy);
}

void RemoveSelf::update(float) {
    if (Node* node = getTarget()) node->removeFromParent(cleanup_);
}

}  // namespace stage
