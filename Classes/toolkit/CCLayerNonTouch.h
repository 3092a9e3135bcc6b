#pragma once
// A coloured layer that eats every touch on its area ahead of every other handler,
// buttons and menus included, while it is shown: the base of the busy indicator.

#include "engine/nodes/ColorLayer.h"

class CCLayerNonTouch : public stage::ColorLayer {
public:
    static constexpr int kTouchPriority = -10000;

    // Covering the window.
    static CCLayerNonTouch* create(const stage::Color4B& color);
    static CCLayerNonTouch* create(const stage::Color4B& color, float width, float height);
    bool initWithColor(const stage::Color4B& color, float width, float height) override;
    using stage::ColorLayer::initWithColor;

    void registerWithTouchDispatcher() override;
    // Claims a touch inside (position, size) while the layer is shown.
    bool onTouchBegan(stage::Touch* touch) override;

protected:
    CCLayerNonTouch() = default;
};
