#pragma once
// Makes a node visible.

#include "engine/actions/ActionInstant.h"

namespace stage {

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace stage
