#pragma once
// A running scene to put scroll and table views in, and fingers to drive them.

#include <algorithm>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "unit/engine/EngineFixture.h"

namespace stagetest {

class ScrollFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(scene_);
        frames(1);
        ASSERT_TRUE(scene_->isRunning());
    }

    static stage::TouchDispatcher* touches() { return stage::Director::getInstance()->getTouchDispatcher(); }

    static void tap(stage::Point at) {
        touches()->touchBegan(1, at);
        frames(1);
        touches()->touchEnded(1, at);
    }

    // Moves in `steps` even steps, one frame apart. With `hold` frames of stillness
    // before the release the content does not fling.
    static void drag(stage::Point from, stage::Point to, int steps = 10, int hold = 0) {
        touches()->touchBegan(1, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            touches()->touchMoved(1, from + (to - from) * t);
            frames(1);
        }
        frames(hold);
        touches()->touchEnded(1, to);
    }

    // Steps frames until `done` holds or the budget runs out; returns whether it held.
    template <class Pred>
    static bool stepUntil(Pred done, int budget = 600) {
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    stage::Scene* scene_ = nullptr;
};

}  // namespace stagetest
