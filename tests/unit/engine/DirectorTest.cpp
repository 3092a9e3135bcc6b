/*
 * Checks the order of a scene's life events while the director starts, replaces, pauses and ends
 * scenes. A logging layer inside a scene pushes "name.event" strings into a log owned by the
 * fixture, and the tests compare that log with the expected sequence. Scene changes are carried
 * out by the main loop, so the tests step frames between a request and its checks. The log is
 * cleared once the first scene is up, which drops that scene's own entry events.
 */
#include <string>
#include <vector>

#include "unit/engine/EngineFixture.h"
#include "engine/base/WeakRef.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using namespace stage;
using stagetest::EngineTest;

namespace {

// Every override logs first and then calls Layer's version, so the log shows the order of the
// calls while the layer still behaves as a normal one.
class LoggingLayer : public Layer {
public:
    static LoggingLayer* create(std::vector<std::string>* log, const std::string& name) {
        auto* l = new LoggingLayer();
        l->init();
        l->log_ = log;
        l->setName(name);
        l->autorelease();
        return l;
    }
    void onEnter() override { log_->push_back(getName() + ".enter"); Layer::onEnter(); }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".entered");
        Layer::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(getName() + ".exitStarted");
        Layer::onExitTransitionDidStart();
    }
    void onExit() override { log_->push_back(getName() + ".exit"); Layer::onExit(); }
    void cleanup() override { log_->push_back(getName() + ".cleanup"); Layer::cleanup(); }

private:
    std::vector<std::string>* log_ = nullptr;
};

// The scene takes hold of the layer, but the scene itself still depends on the autorelease pool.
// Hand it to the director or a transition before the next frame runs.
Scene* sceneWith(Layer* layer) {
    Scene* s = Scene::create();
    s->addChild(layer);
    return s;
}

}  // namespace

// The log outlives the scenes, which still report while the fixture tears down.
class DirectorTest : public EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplaceThroughCrossFadeRunsExitAndEntryFinishedInOrder) {
    Director* d = Director::getInstance();
    d->runWithScene(sceneWith(LoggingLayer::create(&log, "old")));
    frames(1);
    // A weak reference does not keep the scene alive, so it can show at the end of the test that
    // the scene was really destroyed.
    WeakRef<Scene> oldScene(d->getRunningScene());
    log.clear();

    Scene* next = sceneWith(LoggingLayer::create(&log, "new"));
    // At 1/60 s a frame, 0.2 s makes 12 frames.
    d->replaceScene(TransitionScene::createCrossFade(0.2f, next));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old.exitStarted", "new.enter"}));
    EXPECT_FALSE(d->getTouchDispatcher()->isDispatchEvents());
    // While the fade runs, the running scene is the transition itself; next takes its place only
    // at the swap.
    auto* t = dynamic_cast<TransitionScene*>(d->getRunningScene());
    ASSERT_NE(t, nullptr);
    // The first frame only started the fade, so six more give 6/60 = 0.1 s of 0.2 s, a progress of
    // 0.5.
    frames(6);
    EXPECT_NEAR(t->getProgress(), 0.5f, 0.01f);
    frames(7);  // the transition ends on its 12th frame; the swap follows on the next
    EXPECT_EQ(d->getRunningScene(), next);
    EXPECT_EQ(log, (std::vector<std::string>{"old.exitStarted", "new.enter", "old.exit", "new.entered",
                                             "old.cleanup"}));
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
    frames(1);
    EXPECT_FALSE(oldScene);  // released with the transition
}

TEST_F(DirectorTest, PlainReplaceExitsCleansAndEntersOnNextFrame) {
    Director* d = Director::getInstance();
    d->runWithScene(sceneWith(LoggingLayer::create(&log, "a")));
    frames(1);
    log.clear();
    d->replaceScene(sceneWith(LoggingLayer::create(&log, "b")));
    // replaceScene only records the request; no callback runs until the next frame.
    EXPECT_TRUE(log.empty());
    frames(1);
    // Without a transition the old scene is cleaned up before the new one enters. In the cross
    // fade above, its cleanup comes last, after the new scene has entered.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStarted", "a.exit", "a.cleanup", "b.enter", "b.entered"}));
}

TEST_F(DirectorTest, PauseHoldsTimersAndEndExitsTheScene) {
    Director* d = Director::getInstance();
    d->runWithScene(sceneWith(LoggingLayer::create(&log, "a")));
    frames(1);
    int ticks = 0;
    // An interval of 0 fires on every frame, so five frames after resume give exactly five ticks,
    // with none made up for the paused ones.
    d->getRunningScene()->schedule([&](float) { ++ticks; }, 0.f, "t");
    d->pause();
    frames(5);
    EXPECT_EQ(ticks, 0);
    d->resume();
    frames(5);
    EXPECT_EQ(ticks, 5);
    log.clear();
    d->end();
    frames(1);
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStarted", "a.exit", "a.cleanup"}));
}
