/*
 * Keeps a cell's item nodes in numbered slots that hold their own references, apart from the child
 * tree. Reading outside the slots gives null, and clearing releases the slots, the container and
 * the children.
 */
#include "Classes/toolkit/FCCTableViewCell.h"

#include "engine/nodes/NodeCreate.h"

FCCTableViewCell* FCCTableViewCell::create() {
    auto* cell = new FCCTableViewCell();
    return stage::autoreleasedOrNull(cell, cell->init());
}

stage::Node* FCCTableViewCell::getNodeAt(std::size_t position) const {
    return position < nodes_.size() ? nodes_[position].get() : nullptr;
}

// Emptying a slot past the end does not grow the list, while filling slot 4 of a two-slot cell
// makes five slots.
void FCCTableViewCell::setNodeAt(std::size_t position, stage::Node* node) {
    if (position >= nodes_.size()) {
        if (!node) return;
        nodes_.resize(position + 1);
    }
    nodes_[position].reset(node);
}

int FCCTableViewCell::positionOf(const stage::Node* node) const {
    if (!node) return -1;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].get() == node) return static_cast<int>(i);
    }
    return -1;
}

void FCCTableViewCell::clear() {
    nodes_.clear();
    container_.reset();
    removeAllChildren(true);
}
