#pragma once
// A colour layer whose children are drawn only inside its own rectangle in the window.
//
// It honours its anchor point for positioning, as colour layers of layouts do. The clip
// is the layout box (see FClipRect): scaling the frame scales what it draws but not the
// window area it cuts to. While invisible it draws nothing at all.

#include "engine/nodes/ColorLayer.h"
#include "engine/render/ClipSource.h"

class FScissorFrame : public stage::ColorLayer, public stage::ClipSource {
public:
    static FScissorFrame* create(const stage::Color4B& color, float width, float height);
    // Transparent black.
    static FScissorFrame* create(float width, float height);

    using ColorLayer::initWithColor;
    bool initWithColor(const stage::Color4B& color, float width, float height) override;

    bool getClipRect(stage::Rect& worldRect) const override;

protected:
    FScissorFrame() = default;
};
