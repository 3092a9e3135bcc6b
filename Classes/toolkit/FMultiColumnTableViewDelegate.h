#pragma once
// Told about the item nodes of a multi-column table view; every report is optional.
// `index` is always the item's index in the data source.

#include <vector>

namespace stage {
class Node;
}

class FMultiColumnTableView;

class FMultiColumnTableViewDelegate {
public:
    virtual ~FMultiColumnTableViewDelegate() = default;

    // The table cells the scheduled preload still has to make, the next one last.
    virtual void FMCDelegateScrollDataUpdate(FMultiColumnTableView*, const std::vector<unsigned>& /*pending*/) {}
    virtual void FMCDelegateDidScroll(FMultiColumnTableView*) {}
    virtual void FMCDelegateDidZoom(FMultiColumnTableView*) {}
    // A tap on the node: reported on release, never after the touch dragged.
    virtual void FMCDelegateNodeTouched(FMultiColumnTableView*, stage::Node*, unsigned /*index*/) {}
    virtual void FMCDelegateNodeHighlight(FMultiColumnTableView*, stage::Node*, unsigned /*index*/) {}
    virtual void FMCDelegateNodeUnhighlight(FMultiColumnTableView*, stage::Node*, unsigned /*index*/) {}
    // The node is about to leave the view (into the node cache when there is room).
    virtual void FMCDelegateNodeWillRecycle(FMultiColumnTableView*, stage::Node*, unsigned /*index*/) {}
    // A moveToIndex has arrived.
    virtual void FMCDelegateMoveDone(FMultiColumnTableView*, unsigned /*index*/) {}
};
