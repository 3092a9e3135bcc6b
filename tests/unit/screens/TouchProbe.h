#pragma once
// A layer that claims every touch at a chosen priority and counts the touches it saw, to
// show which layer a touch reached.

#include "engine/nodes/Layer.h"

namespace screentest {

class TouchProbe : public stage::Layer {
public:
    static TouchProbe* create(int priority = 0);
    bool onTouchBegan(stage::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;

protected:
    TouchProbe() = default;
};

}  // namespace screentest
