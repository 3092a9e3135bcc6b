#pragma once
// Shared pieces of the action tests: a running scene to put nodes in, and a node that
// counts how many of its kind are alive.

#include <cmath>
#include <functional>

#include "unit/engine/EngineFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/nodes/Scene.h"

namespace actiontest {

class CountedNode : public stage::Node {
public:
    static CountedNode* create() {
        auto* node = new CountedNode();
        node->autorelease();
        return node;
    }
    static int live;

protected:
    CountedNode() { ++live; }
    ~CountedNode() override { --live; }
};

class ActionTest : public stagetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CountedNode::live = 0;
        scene_ = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(scene_);
        frames(1);  // the scene enters
        ASSERT_TRUE(scene_->isRunning());
    }
    void TearDown() override {
        EngineTest::TearDown();
        EXPECT_EQ(CountedNode::live, 0) << "a node outlived the director's reset";
    }

    // A node in the running scene, owned by the scene.
    CountedNode* addNode() {
        CountedNode* node = CountedNode::create();
        scene_->addChild(node);
        return node;
    }
    static stage::ActionManager& manager() { return *stage::Director::getInstance()->getActionManager(); }

    // Runs frames until `done` holds or `limit` frames have passed; the number of frames run.
    static int framesUntil(const std::function<bool()>& done, int limit = 10000) {
        int n = 0;
        while (!done() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    stage::Scene* scene_ = nullptr;
};

// Frames of 1/60 s that an action of `seconds` takes; even an instant one needs a frame.
inline int framesFor(float seconds) {
    int n = static_cast<int>(std::ceil(seconds * 60.f - 1e-3f));
    return n < 1 ? 1 : n;
}

}  // namespace actiontest
