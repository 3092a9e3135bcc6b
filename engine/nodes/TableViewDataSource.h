#pragma once
// What a table view asks for its cells.

#include "engine/base/Geometry.h"

namespace stage {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    // The size of every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual Size tableCellSizeForIndex(TableView* table, int) { return cellSizeForTable(table); }
    // A cell for `idx`, new or taken from table->dequeueCell(); null leaves the slot empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace stage
