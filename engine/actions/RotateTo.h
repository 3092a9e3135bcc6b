#pragma once
// Turns a node to an angle in degrees (clockwise) the short way round; at the end its
// rotation is exactly the given angle.

#include "engine/actions/ActionInterval.h"

namespace stage {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

private:
    float end_ = 0;
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace stage
