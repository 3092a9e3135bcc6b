#pragma once
// Starts fast and slows down along a quarter sine wave.

#include "engine/actions/ActionEase.h"

namespace stage {

class EaseSineOut : public ActionEase {
public:
    // Null for a null action.
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;

protected:
    EaseSineOut() = default;
    float ease(float t) const override;
};

}  // namespace stage
