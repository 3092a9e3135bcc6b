#pragma once
// Starts fast and slows down: progress t to the power of one over the rate.

#include "engine/actions/ActionEase.h"

namespace stage {

class EaseOut : public ActionEase {
public:
    // Null for a null action.
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    float getRate() const { return rate_; }

protected:
    EaseOut() = default;
    float ease(float t) const override;

private:
    float rate_ = 2;
};

}  // namespace stage
