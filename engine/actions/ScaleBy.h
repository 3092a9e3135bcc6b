#pragma once
// Multiplies a node's scale by a horizontal and a vertical factor.

#include "engine/actions/ActionInterval.h"

namespace stage {

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;

private:
    float factorX_ = 1, factorY_ = 1;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

}  // namespace stage
