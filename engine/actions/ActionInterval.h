#pragma once
// An action that runs over its duration: every step adds the frame's dt to the elapsed
// time and applies the progress elapsed / duration; the last step applies exactly 1.
//
// An action runs from the first frame of the action manager that begins after it was
// started, and that frame's whole dt counts: a 1 s action stepped at 1/60 s ends on its
// 60th frame.

#include "engine/actions/FiniteTimeAction.h"

namespace stage {

class ActionInterval : public FiniteTimeAction {
public:
    // Frame times are floats summed frame by frame; this much shortfall still counts as
    // the end, so that 60 frames of 1/60 s make one second.
    static constexpr float kTimeSlack = 1e-4f;

    ActionInterval* clone() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    float getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;

    bool initWithDuration(float seconds);

    // a + (b - a) * t, except that t = 1 gives b exactly.
    static float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }
    static Point lerp(const Point& a, const Point& b, float t) {
        return Point(lerp(a.x, b.x, t), lerp(a.y, b.y, t));
    }

private:
    float elapsed_ = 0;
};

}  // namespace stage
