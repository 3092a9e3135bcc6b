#pragma once
// Turns a node by an angle in degrees (clockwise) from where it stands at the start.
//
// A start angle of a full turn or more is first folded back below 360 degrees (the node
// looks the same), so that a rotation repeated forever keeps its precision.

#include "engine/actions/ActionInterval.h"

namespace stage {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float delta_ = 0;
    float start_ = 0;
    float end_ = 0;
};

}  // namespace stage
