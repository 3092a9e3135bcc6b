#include "Classes/toolkit/MaskLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/NodeCreate.h"

namespace {
constexpr const char* kLogTag = "MaskLayer";
}

MaskLayer* MaskLayer::create(const stage::Color4B& color, float width, float height) {
    auto* layer = new MaskLayer();
    return stage::autoreleasedOrNull(layer, layer->initWithColor(color, width, height));
}

bool MaskLayer::initWithColor(const stage::Color4B& color, float width, float height) {
    if (!stage::ColorLayer::initWithColor(color, width, height)) return false;
    setTouchEnabled(true);
    return true;
}

void MaskLayer::registerWithTouchDispatcher() {
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool MaskLayer::onTouchBegan(stage::Touch* touch) {
    touchStart = convertTouchToNodeSpace(touch);
    // A hidden mask stays silent, so a screen that keeps a spare mask hidden (the main
    // frame's window mask) logs each touch once.
    if (!isVisibleInTree()) return false;
    stage::logf(stage::LogLevel::Debug, kLogTag, "touch began (%.1f, %.1f)", touchStart.x, touchStart.y);
    // The area is the layer's own rectangle taken as window points, as the screens place
    // their masks directly in a window-sized frame.
    return stage::Rect(getPosition(), getContentSize()).containsPoint(touch->getLocation());
}

void MaskLayer::onTouchMoved(stage::Touch* touch) {
    stage::Point now = convertTouchToNodeSpace(touch);
    touchDelta = now - touchStart;
    stage::logf(stage::LogLevel::Debug, kLogTag, "touch moved by (%.1f, %.1f)", touchDelta.x, touchDelta.y);
    touchStart = now;
}

void MaskLayer::onTouchEnded(stage::Touch*) { stage::log(stage::LogLevel::Debug, kLogTag, "touch ended"); }

void MaskLayer::onTouchesBegan(const std::vector<stage::Touch*>&) {
    stage::log(stage::LogLevel::Debug, kLogTag, "touches began");
}

void MaskLayer::onTouchesMoved(const std::vector<stage::Touch*>&) {
    stage::log(stage::LogLevel::Debug, kLogTag, "touches moved");
}

void MaskLayer::onTouchesEnded(const std::vector<stage::Touch*>&) {
    stage::log(stage::LogLevel::Debug, kLogTag, "touches ended");
}
