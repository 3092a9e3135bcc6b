/*
 * Builds a colour layer that reports its own rectangle as the clip area, computed afresh at each
 * request so that it follows the frame.
 */
#include "Classes/toolkit/FScissorFrame.h"

#include "Classes/toolkit/FClipRect.h"
#include "engine/nodes/NodeCreate.h"

FScissorFrame* FScissorFrame::create(const stage::Color4B& color, float width, float height) {
    auto* frame = new FScissorFrame();
    return stage::autoreleasedOrNull(frame, frame->initWithColor(color, width, height));
}

FScissorFrame* FScissorFrame::create(float width, float height) {
    return create(stage::Color4B(0, 0, 0, 0), width, height);
}

bool FScissorFrame::initWithColor(const stage::Color4B& color, float width, float height) {
    if (!ColorLayer::initWithColor(color, width, height)) return false;
    // Set after the base initialisation, so that nothing done there can override it.
    setIgnoreAnchorPointForPosition(false);
    return true;
}

bool FScissorFrame::getClipRect(stage::Rect& worldRect) const {
    worldRect = FClipRect::OfNode(*this);
    return true;
}
