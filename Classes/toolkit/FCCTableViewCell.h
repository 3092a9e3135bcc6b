#pragma once
// One cell of a multi-column table view: a row of item nodes (a column in a horizontal
// view) inside a plain container layer.
//
// The slots hold the item nodes by position; a slot may be empty. The nodes are children
// of the container, the container a child of the cell; the slots keep their nodes alive
// as well, so a node taken off the container by someone else is never a dangling slot.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/TableViewCell.h"

class FCCTableViewCell : public stage::TableViewCell {
public:
    static FCCTableViewCell* create();

    // -- Item nodes -----------------------------------------------------------------------
    std::size_t getSlotCount() const { return nodes_.size(); }
    // The node at `position`, or null for an empty or missing slot.
    stage::Node* getNodeAt(std::size_t position) const;
    // Adds a slot at the end; null makes an empty one.
    void appendNode(stage::Node* node) { nodes_.emplace_back(node); }
    // Fills the slot, adding empty slots before it as needed; null empties it.
    void setNodeAt(std::size_t position, stage::Node* node);
    // The position of `node` in the slots, or -1.
    int positionOf(const stage::Node* node) const;

    // The layer holding the nodes; null until the view builds the cell.
    stage::Layer* getContainer() const { return container_.get(); }
    void setContainer(stage::Layer* container) { container_.reset(container); }

    // The cell's index counted from the other end of the table.
    int getColumn() const { return column_; }
    void setColumn(int column) { column_ = column; }
    // The item index of slot 0, fixed when the cell is built.
    unsigned getFirstItem() const { return firstItem_; }
    void setFirstItem(unsigned item) { firstItem_ = item; }

    // Empties the slots, forgets the container and removes every child with clean-up.
    void clear();

protected:
    FCCTableViewCell() = default;

private:
    std::vector<stage::RefPtr<stage::Node>> nodes_;
    stage::RefPtr<stage::Layer> container_;
    int column_ = 0;
    unsigned firstItem_ = 0;
};
