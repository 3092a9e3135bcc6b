#pragma once
// Base of the eases: runs an inner action with its progress bent by a curve that starts
// at 0 and ends at exactly 1.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace stage {

class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    ActionEase() = default;

    bool initWithAction(ActionInterval* action);
    // The bent progress for t in [0, 1).
    virtual float ease(float t) const = 0;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace stage
