#pragma once
// What a multi-column table view asks for its item nodes.

#include "engine/base/Geometry.h"

namespace stage {
class Node;
}

class FMultiColumnTableView;

class FMultiColumnTableViewDataSource {
public:
    virtual ~FMultiColumnTableViewDataSource() = default;

    // The size of one table cell (`column` counts cells from the first items). By default a
    // vertical view's cell is as wide as the view and as tall as item 0; a horizontal
    // view's cell is as wide as item 0 and as tall as the view.
    virtual stage::Size FMCDataSourceColumnSize(FMultiColumnTableView* view, unsigned column);
    virtual stage::Size FMCDataSourceNodeSize(FMultiColumnTableView* view, unsigned index) = 0;
    // A new or reused node for item `index`, or null for an empty slot. `key` comes in as
    // 0; a data source that reuses nodes writes the key of the node cache it draws from.
    virtual stage::Node* FMCDataSourceNodeAtIndex(FMultiColumnTableView* view, unsigned index, int& key) = 0;
    virtual unsigned FMCDataSourceNodeCount(FMultiColumnTableView* view) = 0;
};
