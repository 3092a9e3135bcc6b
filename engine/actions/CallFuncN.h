#pragma once
// Calls a function once with the node the action runs on. A stopped action, or one whose
// node has died, never calls.

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace stage {

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);

    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace stage
