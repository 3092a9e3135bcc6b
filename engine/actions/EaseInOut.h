#pragma once
// Speeds up over the first half and slows down over the second, symmetrically.

#include "engine/actions/ActionEase.h"

namespace stage {

class EaseInOut : public ActionEase {
public:
    // Null for a null action.
    static EaseInOut* create(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    float getRate() const { return rate_; }

protected:
    EaseInOut() = default;
    float ease(float t) const override;

private:
    float rate_ = 2;
};

}  // namespace stage
