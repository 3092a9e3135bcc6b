#pragma once
// The first scene: the splash picture and the version label, shown while the device signs
// in and the first data loads.

#include "Classes/SceneBase.h"
#include "engine/base/Geometry.h"

namespace stage {
class Scene;
}

class SceneOpen : public SceneBase {
public:
    // A new scene holding one SceneOpen layer.
    static stage::Scene* scene();
    static SceneOpen* create();
    bool init() override;

    // The small label in the lower-left corner: version name, build and server letters.
    void setShowVer();

protected:
    SceneOpen() = default;

private:
    // The design resolution at start, restored after the splash is placed.
    float m_fDesignWidth = 0;
    float m_fDesignHeight = 0;
};
