#pragma once
// The window rectangle a clipping container cuts its drawing to.

#include "engine/base/Geometry.h"

namespace stage {
class Node;
}

namespace FClipRect {

// In world (design) points: the lower-left corner is the parent's world position of the
// node less the anchor's share of the size (for a node that honours its anchor); the size
// is the content size. The node's own scale and rotation are left out on purpose, so a
// zoomed child frame keeps cutting to its layout box.
stage::Rect OfNode(const stage::Node& node);

}  // namespace FClipRect
