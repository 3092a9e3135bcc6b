/*
 * Runs a timed hand-over between two scenes while itself acting as a scene. onEnter() starts the
 * old scene's exit and the new scene's entry and schedules step(), which adds up time until
 * finish() asks the director for the swap; onExit() and cleanup() then complete the old scene's
 * side.
 */
#include "engine/director/TransitionScene.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace stage {

TransitionScene* TransitionScene::createCrossFade(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    if (!t->initWith(Kind::CrossFade, duration, scene, Color3B::black())) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

TransitionScene* TransitionScene::createFade(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionScene();
    if (!t->initWith(Kind::Fade, duration, scene, color)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWith(Kind kind, float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) return false;
    kind_ = kind;
    duration_ = std::max(0.f, duration);
    fadeColor_ = color;
    in_ = scene;
    out_ = Director::getInstance()->getRunningScene();
    // A scene cannot replace itself: it would get both the entering and the leaving calls.
    if (out_.get() == scene) return false;
    return true;
}

float TransitionScene::getProgress() const {
    // Zero duration counts as complete, which also avoids dividing by zero.
    if (duration_ <= 0) return 1.f;
    return std::min(1.f, elapsed_ / duration_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    schedule([this](float dt) { step(dt); }, 0.f, "transition");
}

void TransitionScene::step(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    Director::getInstance()->markFrameDamaged();
    // The tolerance absorbs rounding in the summed frame times: a 1 s transition ends at 0.99995
    // instead of taking one more frame.
    if (elapsed_ + 1e-4f >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unschedule("transition");
    // The swap happens at the start of the next frame, which calls our onExit.
    Director::getInstance()->replaceScene(in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (out_) out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_ && Director::getInstance()->isSendCleanupToScene()) out_->cleanup();
    // Released even when no cleanup was sent, so the transition stops keeping the old scene alive.
    out_.reset();
}

}  // namespace stage
