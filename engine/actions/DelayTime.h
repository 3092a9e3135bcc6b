#pragma once
// Does nothing for a while; the spacer of sequences.

#include "engine/actions/ActionInterval.h"

namespace stage {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;

protected:
    DelayTime() = default;
};

}  // namespace stage
