#pragma once
// A running scene for controls, fingers to drive them, and small pictures written to a
// temporary folder on the resource search path.

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/Scene.h"
#include "unit/engine/EngineFixture.h"

namespace stagetest {

// Picture names the fixture provides (solid colours), with their sizes.
struct Picture {
    const char* name;
    int width, height;
};
inline constexpr Picture kButtonOff{"ctl_btn_off.png", 40, 20};
inline constexpr Picture kButtonOn{"ctl_btn_on.png", 40, 20};
inline constexpr Picture kButtonDisabled{"ctl_btn_dis.png", 40, 20};
inline constexpr Picture kTrack{"ctl_track.png", 200, 10};
inline constexpr Picture kProgress{"ctl_progress.png", 100, 10};
inline constexpr Picture kThumb{"ctl_thumb.png", 20, 30};
inline constexpr Picture kField{"ctl_field.png", 30, 30};

// Writes the pictures once per process and puts their folder on the search path.
void installPictures();

class ControlsTest : public EngineTest {
protected:
    void SetUp() override;

    static stage::TouchDispatcher* touches() { return stage::Director::getInstance()->getTouchDispatcher(); }
    static void down(stage::Point at, int id = 1) { touches()->touchBegan(id, at); }
    static void move(stage::Point at, int id = 1) { touches()->touchMoved(id, at); }
    static void up(stage::Point at, int id = 1) { touches()->touchEnded(id, at); }
    static void cancel(stage::Point at, int id = 1) { touches()->touchCancelled(id, at); }
    static void tap(stage::Point at) {
        down(at);
        up(at);
    }

    stage::Scene* scene_ = nullptr;
};

// The name of one event bit, for readable logs.
const char* eventName(stage::ControlEvent event);

}  // namespace stagetest
