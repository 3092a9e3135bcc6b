#pragma once
// A window-sized node that can receive touches and the host's keys.
//
// Touch and keypad handling register when the layer enters the running scene and
// unregister when it leaves, so only layers on screen receive input.

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Node.h"

namespace stage {

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { OneByOne, AllAtOnce };

    static Layer* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // Lower numbers are asked first.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers with the touch dispatcher; override to register differently.
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // One-by-one touches; the default claims nothing.
    bool onTouchBegan(Touch* touch) override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    ~Layer() override;

private:
    void reregisterTouch();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace stage
