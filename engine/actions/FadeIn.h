#pragma once
// Fades a node to fully opaque.

#include "engine/actions/FadeTo.h"

namespace stage {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;

protected:
    FadeIn() = default;
};

}  // namespace stage
