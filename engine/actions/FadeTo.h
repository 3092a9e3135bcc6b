#pragma once
// Changes a node's opacity to a value from 0 (clear) to 255 (opaque).

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace stage {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    bool initWithOpacity(float duration, std::uint8_t opacity);

private:
    std::uint8_t start_ = 255;
    std::uint8_t end_ = 255;
};

}  // namespace stage
