#pragma once
// Removes the node from its parent, by default with clean-up of its actions and timers;
// the usual last part of a sequence that fades something out.

#include "engine/actions/ActionInstant.h"

namespace stage {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool cleanup_ = true;
};

}  // namespace stage
