#include "engine/actions/CallFunc.h"

namespace stage {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = new CallFunc();
    action->fn_ = std::move(fn);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const {
    auto* copy = new CallFunc();
    copy->fn_ = fn_;
    return finishClone(copy);
}

void CallFunc::update(float) {
    if (!isRunning() || !fn_) return;
    // The function may replace or drop this action; its copy keeps the captures alive.
    std::function<void()> fn = fn_;
    fn();
}

}  // namespace stage
