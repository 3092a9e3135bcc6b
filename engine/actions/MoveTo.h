#pragma once
// Moves a node in a straight line to a position in its parent's space.

#include "engine/actions/ActionInterval.h"

namespace stage {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Point start_;
    Point end_;
};

}  // namespace stage
