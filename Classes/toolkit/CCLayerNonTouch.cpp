/*
 * Builds a coloured layer that swallows touches landing on its rectangle. Initialisation sets the
 * priority before it enables touch, registration hands that priority to the dispatcher as a
 * swallowing targeted delegate, and each new touch is then claimed or passed on by a visibility
 * and bounds test.
 */
#include "Classes/toolkit/CCLayerNonTouch.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/NodeCreate.h"

CCLayerNonTouch* CCLayerNonTouch::create(const stage::Color4B& color) {
    auto* layer = new CCLayerNonTouch();
    return stage::autoreleasedOrNull(layer, layer->initWithColor(color));
}

CCLayerNonTouch* CCLayerNonTouch::create(const stage::Color4B& color, float width, float height) {
    auto* layer = new CCLayerNonTouch();
    return stage::autoreleasedOrNull(layer, layer->initWithColor(color, width, height));
}

bool CCLayerNonTouch::initWithColor(const stage::Color4B& color, float width, float height) {
    if (!stage::ColorLayer::initWithColor(color, width, height)) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void CCLayerNonTouch::registerWithTouchDispatcher() {
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// Visibility is asked of the whole tree, so a layer under a hidden parent lets touches through.
bool CCLayerNonTouch::onTouchBegan(stage::Touch* touch) {
    if (!isVisibleInTree()) return false;
    return stage::Rect(getPosition(), getContentSize()).containsPoint(touch->getLocation());
}
