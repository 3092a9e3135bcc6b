#pragma once
// Starts slowly and speeds up: progress t to the power of the rate.

#include "engine/actions/ActionEase.h"

namespace stage {

class EaseIn : public ActionEase {
public:
    // Null for a null action.
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    float getRate() const { return rate_; }

protected:
    EaseIn() = default;
    float ease(float t) const override;

private:
    float rate_ = 2;
};

}  // namespace stage
