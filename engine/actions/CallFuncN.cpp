/*
 * Hands the live target to a stored function. The call goes through a local copy, since it may
 * drop or replace this action.
 */
#include "engine/actions/CallFuncN.h"

namespace stage {

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* action = new CallFuncN();
    action->fn_ = std::move(fn);
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const {
    auto* copy = new CallFuncN();
    copy->fn_ = fn_;
    return finishClone(copy);
}

void CallFuncN::update(float) {
    Node* node = getTarget();
    if (!node || !fn_) return;
    std::function<void(Node*)> fn = fn_;
    fn(node);
}

}  // namespace stage
