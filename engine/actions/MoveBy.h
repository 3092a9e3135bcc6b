#pragma once
// Moves a node by an offset from wherever it stands when the action starts.

#include "engine/actions/ActionInterval.h"

namespace stage {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& offset);

    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

private:
    Point offset_;
    Point start_;
    Point end_;
};

}  // namespace stage
