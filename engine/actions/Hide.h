#pragma once
// Makes a node invisible.

#include "engine/actions/ActionInstant.h"

namespace stage {

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace stage
