#pragma once
// The root of a node tree that the director runs. Fills the window and ignores its anchor.

#include "engine/nodes/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace stage
