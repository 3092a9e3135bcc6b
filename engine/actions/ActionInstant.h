#pragma once
// An action that happens at once: its first step applies it and it is done.

#include "engine/actions/FiniteTimeAction.h"

namespace stage {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

}  // namespace stage
