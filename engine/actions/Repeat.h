#pragma once
// Runs an action a number of times in a row, restarting it from the node's state at the
// end of each round (so a relative move repeated three times moves three times as far).

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace stage {

class Repeat : public ActionInterval {
public:
    // Null for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

protected:
    Repeat() = default;

private:
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned rounds_ = 0;  // rounds finished since the start
    bool innerRunning_ = false;
};

}  // namespace stage
