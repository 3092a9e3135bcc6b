/*
 * Builds a layer from a colour and a size. The shorter create and init overloads fill in
 * transparent black or the director's window size, and every path ends in the three-argument
 * initWithColor.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/director/Director.h"

namespace stage {

ColorLayer* ColorLayer::create() { return create(Color4B(0, 0, 0, 0)); }

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool ColorLayer::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The colour is split here: its alpha becomes the node's opacity.
    setColor(color.rgb());
    setOpacity(color.a);
    // Set after Layer::init, which would otherwise leave the window's size.
    setContentSize(Size(width, height));
    return true;
}

}  // namespace stage
