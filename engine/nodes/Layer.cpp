/*
 * Ties a layer's touch and key registration to its time in the running scene. The setters record
 * the wanted state at once but reach the dispatchers only while the layer runs; onEnter()
 * registers from the recorded state and onExit() undoes it. A change of mode, priority or
 * swallowing during that time removes the layer and registers it again.
 */
#include "engine/nodes/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace stage {

Layer::Layer() {
    // Keeps the centre anchor from shifting the layer's position.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
}

// Removes the layer from both dispatchers whatever the flags say, so neither keeps a registration
// for a destroyed layer.
Layer::~Layer() {
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->removeDelegate(static_cast<Ref*>(this));
    director->getKeypadDispatcher()->removeDelegate(static_cast<Ref*>(this));
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    // The window size is read once here; this class does not follow later changes of it.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// An override must register the layer so that removeDelegate() with its Ref pointer undoes it,
// because the other methods here unregister that way. Swallowing is passed on only in one-by-one
// mode.
void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::OneByOne) {
        dispatcher->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    } else {
        dispatcher->addStandardDelegate(this, touchPriority_);
    }
}

void Layer::reregisterTouch() {
    if (!isRunning() || !touchEnabled_) return;
    // The mode may already be the new one here, so removal goes by the object's Ref identity and
    // does not depend on which kind of delegate was registered.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<Ref*>(this));
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Outside the running scene the flag is enough, as onEnter() reads it.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<Ref*>(this));
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    reregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) keypad->addDelegate(this);
    else keypad->removeDelegate(static_cast<Ref*>(this));
}

bool Layer::onTouchBegan(Touch*) { return false; }

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    Director* director = Director::getInstance();
    if (touchEnabled_) director->getTouchDispatcher()->removeDelegate(static_cast<Ref*>(this));
    if (keypadEnabled_) director->getKeypadDispatcher()->removeDelegate(static_cast<Ref*>(this));
    Node::onExit();
}

}  // namespace stage
