#pragma once
// Runs its parts one after another. A part that ends within a frame hands over to the
// next in the same frame, so instant parts (callbacks) fire exactly when the part before
// them ends. Progress only moves forward.
//
// A callback inside may stop the sequence, remove its node or start other actions: the
// sequence then does nothing more in that step.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace stage {

class Sequence : public ActionInterval {
public:
    // Null parts are skipped; an empty sequence ends on its first step.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts);
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getPartCount() const { return parts_.size(); }

protected:
    Sequence() = default;

private:
    bool initWithParts(const std::vector<FiniteTimeAction*>& parts);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<float> ends_;  // seconds from the start at which each part ends
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace stage
