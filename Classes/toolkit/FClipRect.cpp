/*
 * Finds a node's rectangle by taking its position to world space and stepping back by the anchor,
 * unless the node ignores it.
 */
#include "Classes/toolkit/FClipRect.h"

#include "engine/nodes/Node.h"

namespace FClipRect {

stage::Rect OfNode(const stage::Node& node) {
    const stage::Node* parent = node.getParent();
    stage::Point corner = parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
    if (!node.isIgnoreAnchorPointForPosition()) corner -= node.getAnchorPointInPoints();
    return stage::Rect(corner, node.getContentSize());
}

}  // namespace FClipRect
