#pragma once
// What a node says about the focus of remote controls and keyboards: whether it is a
// target, its spoken label, whether the focus starts on it, whether it holds the focus
// while open (a box), and what OK does on it. Allocated only for nodes that set one.

#include <functional>
#include <string>

#include "engine/input/FocusSearch.h"

namespace stage {

struct NodeFocus {
    enum class Target { ByKind, Yes, No };

    Target target = Target::ByKind;
    bool hasLabel = false;
    std::string label;
    bool preferred = false;
    bool scope = false;
    std::function<void()> action;
    std::function<bool(FocusDirection)> directions;
};

}  // namespace stage
