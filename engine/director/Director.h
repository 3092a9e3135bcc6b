#pragma once
// The main loop: one step per frame advances timers and actions, swaps scenes, and
// drains the autorelease pool. Owns the scheduler, the action manager and the input
// dispatchers. One process-wide instance.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace stage {

class ActionManager;
class FocusManager;
class GLView;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();

    // -- Scenes -----------------------------------------------------------------------
    // The first scene, without a transition.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; the old scene exits and is released.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    // True while the scene change in progress should clean up the leaving scene.
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // -- Loop -------------------------------------------------------------------------
    // One frame of dt seconds.
    void mainLoop(float dt);
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // While paused, timers and actions stand still; frames still run.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Ends the application: the running scene exits; the host sees isEnded() and stops.
    void end();
    bool isEnded() const { return ended_; }
    unsigned getTotalFrames() const { return totalFrames_; }
    // Seconds of frames run so far (app time).
    double getAppTime() const { return appTime_; }

    // -- Damage -----------------------------------------------------------------------
    // Anything that draws (a node added, removed, moved, shown, hidden, recoloured or
    // re-textured, a label's text, a scroll offset, a scene change, a host panel) marks
    // the frame damaged through this one call; a host draws and presents a frame only
    // when it was. Nodes call it from their setters, so screens never need to.
    void markFrameDamaged() { frameDamaged_ = true; }
    bool isFrameDamaged() const { return frameDamaged_; }
    // Whether the frame was damaged since the last call; clears the mark.
    bool takeFrameDamage() {
        const bool damaged = frameDamaged_;
        frameDamaged_ = false;
        return damaged;
    }

    // -- View -------------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The design size (the frame size when no design resolution is set).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    FocusManager* getFocusManager() const { return focusManager_.get(); }

    // Drops every scene, timer, action and handler and starts from nothing; for tests
    // and for a host that restarts the engine in-process.
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    // The running scene exits and is cleaned up; every other scene is let go.
    void dropScenes();

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    std::vector<RefPtr<Scene>> stack_;
    bool sendCleanupToScene_ = false;
    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool ended_ = false;
    unsigned totalFrames_ = 0;
    double appTime_ = 0;
    // Starts damaged: nothing has been drawn yet.
    bool frameDamaged_ = true;
    GLView* view_ = nullptr;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<FocusManager> focusManager_;
};

}  // namespace stage
