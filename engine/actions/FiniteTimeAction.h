#pragma once
// An action with a known length in seconds; the only kind that sequences, spawns and
// repeats can be built from.

#include "engine/actions/Action.h"

namespace stage {

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;

    float getDuration() const { return duration_; }

protected:
    FiniteTimeAction() = default;

    // Negative lengths count as zero.
    void setDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0.f; }

private:
    float duration_ = 0;
};

}  // namespace stage
