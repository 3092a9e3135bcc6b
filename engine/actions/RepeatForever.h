#pragma once
// Runs an action over and over until stopped; the time left over at the end of a round
// carries into the next, so the rhythm does not drift. It is never done.

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace stage {

class RepeatForever : public Action {
public:
    // Null for a null action.
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RepeatForever() = default;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace stage
