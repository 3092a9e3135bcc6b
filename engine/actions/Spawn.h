#pragma once
// Runs its parts together, all started at once; it lasts as long as the longest part,
// and each part ends at its own length.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace stage {

class Spawn : public ActionInterval {
public:
    // Null parts are skipped.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts);
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;

private:
    bool initWithParts(const std::vector<FiniteTimeAction*>& parts);
    void stopUnfinished();

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

}  // namespace stage
