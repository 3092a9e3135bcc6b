#pragma once
// Fades a node to fully clear.

#include "engine/actions/FadeTo.h"

namespace stage {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;

protected:
    FadeOut() = default;
};

}  // namespace stage
