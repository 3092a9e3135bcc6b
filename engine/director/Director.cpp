/*
 * Keeps a stack of scenes and drives one frame at a time. Scene calls only edit the stack and
 * record the wanted scene in next_; mainLoop performs the swap later, so a callback can ask for a
 * change without its scene being torn down under it. Each normal frame runs timers, then actions,
 * then the swap, then the pool drain. After end(), frames only drop scenes and drain, until
 * reset() clears the flag.
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/FocusManager.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"

namespace stage {

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      focusManager_(std::make_unique<FocusManager>()) {}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene || running_ || next_) return;
    pushScene(scene);
}

// Swaps only the top of the stack, so scenes pushed beneath it stay available to popScene.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_ && !next_) {
        runWithScene(scene);
        return;
    }
    sendCleanupToScene_ = true;
    if (!stack_.empty()) stack_.back() = scene;
    else stack_.push_back(scene);
    next_ = scene;
}

// The covered scene keeps its stack entry and exits without cleanup, ready to be entered again.
void Director::pushScene(Scene* scene) {
    if (!scene) return;
    sendCleanupToScene_ = false;
    stack_.push_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    // Popping the last scene leaves running_ set; the next mainLoop call makes it exit through
    // dropScenes.
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back();
}

void Director::setNextScene() {
    RefPtr<Scene> next = next_;
    // Cleared before any handler runs, so a scene requested from onExit or onEnter survives for
    // the next frame.
    next_.reset();
    bool runningIsTransition = dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // A transition handles the exit of the scene it replaces itself.
    if (running_ && !nextIsTransition) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        if (sendCleanupToScene_) running_->cleanup();
    }
    running_ = next;
    markFrameDamaged();
    // Going from A through transition T to B takes two swaps: the first calls only T's enter
    // handlers, the second only T's exit handlers.
    if (running_ && !runningIsTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    if (ended_) {
        dropScenes();
        AutoreleasePool::getInstance().drain();
        return;
    }
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    // Comes after the timers and actions, so a change they request takes effect in this same
    // frame.
    if (next_) setNextScene();
    // While the ring shows, it follows boxes that open and close and targets that go.
    if (focusManager_->isRingShown()) focusManager_->refresh();
    ++totalFrames_;
    // Advances while paused too.
    appTime_ += dt;
    AutoreleasePool::getInstance().drain();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::end() { ended_ = true; }

void Director::setOpenGLView(GLView* view) {
    view_ = view;
    markFrameDamaged();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(); }
Point Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Point(); }

void Director::dropScenes() {
    if (running_) {
        // Keeps the scene alive through its exit handlers, while getRunningScene() already returns
        // null.
        RefPtr<Scene> leaving = running_;
        running_.reset();
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        leaving->cleanup();
    }
    // Cleared last, so scenes requested by those handlers are dropped as well.
    next_.reset();
    stack_.clear();
}

void Director::reset() {
    dropScenes();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->forgetTouches();
    touchDispatcher_->setDispatchEvents(true);
    keypadDispatcher_->removeAllDelegates();
    focusManager_->reset();
    AutoreleasePool::getInstance().drain();
    // State is restored after the drain, overriding whatever exit handlers or destructors changed;
    // view_ is kept.
    paused_ = false;
    ended_ = false;
    sendCleanupToScene_ = false;
    totalFrames_ = 0;
    appTime_ = 0;
    animationInterval_ = 1.0 / 60;
    frameDamaged_ = true;
}

}  // namespace stage
