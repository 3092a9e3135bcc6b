#pragma once
// A coloured layer that eats the touches falling on it, put behind pop-up boxes, menus and
// instruction overlays. It asks at priority -1: ordinary layers (0) behind it see nothing
// on its area, while menus (-128) and buttons given a lower number still come first.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/ColorLayer.h"

class MaskLayer : public stage::ColorLayer {
public:
    static constexpr int kTouchPriority = -1;

    static MaskLayer* create(const stage::Color4B& color, float width, float height);
    bool initWithColor(const stage::Color4B& color, float width, float height) override;
    using stage::ColorLayer::initWithColor;

    // The last touch position (layer space) and the last move step.
    const stage::Point& getTouchStart() const { return touchStart; }
    const stage::Point& getTouchDelta() const { return touchDelta; }

    void registerWithTouchDispatcher() override;
    // Claims a touch inside (position, size) while the layer is shown.
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;

protected:
    MaskLayer() = default;

private:
    stage::Point touchStart;
    stage::Point touchDelta;
};
