#pragma once
// Calls a function once. A stopped action, or one whose node has died, never calls.
//
// The function is often a lambda. Capturing the node the action runs on is safe, since a
// node's actions end with it; any other object may be gone by then: capture a WeakRef.

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace stage {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);

    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> fn_;
};

}  // namespace stage
