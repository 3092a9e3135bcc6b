#pragma once
// Told about touches on a table's cells and about cells leaving it; also the table's
// scroll delegate.

#include "engine/nodes/ScrollViewDelegate.h"

namespace stage {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap on the cell: reported on release, never after the touch has scrolled the table.
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    // A touch went down on the cell / the touch on it ended, moved away or was cancelled.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell is about to be taken out of the table for reuse; it still has its index.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

}  // namespace stage
