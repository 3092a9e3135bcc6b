#pragma once
// A node that limits the drawing of itself and its subtree to a rectangle of the window.
//
// Clipping containers outside the engine (toolkit frames, carousels) derive from this as
// well as from their node class; the renderer asks every node it draws. Scroll views
// clip through their own view rectangle and need not derive from it.

#include "engine/base/Geometry.h"

namespace stage {

class ClipSource {
public:
    // The rectangle in world (design) points, axis-aligned; false when the node does not
    // clip right now (then it is drawn as any other node).
    virtual bool getClipRect(Rect& worldRect) const = 0;

protected:
    ~ClipSource() = default;
};

}  // namespace stage
