/*
 * Builds an autoreleased cell, or returns null after releasing one whose init fails.
 */
#include "engine/nodes/TableViewCell.h"

namespace stage {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

}  // namespace stage
