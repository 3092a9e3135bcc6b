#pragma once
// A scrolling grid: item nodes shown several to a row (vertical scrolling) or several to a
// column (horizontal scrolling), on an engine table whose every cell holds
// `nodesPerColumn` items side by side.
//
// Index mapping (n table cells, k items per cell): the table fills from the bottom up,
// so in a vertical view table cell i holds the items of row n - 1 - i counted from the
// top; a horizontal view runs left to right, cell i holding items k * i onwards.
//
// On top of the table: item-level touch reports, a per-key cache of spare item nodes,
// replacing single items in place, deferred cell creation, touch-direction locking and a
// programmatic scroll to an item. The data source and the delegate are not owned; they
// are held weakly when they are engine objects. Without a delegate the view still works:
// no node reports, and recycled nodes are not cached.

#include <map>
#include <vector>

#include "Classes/toolkit/FMultiColumnTableViewDataSource.h"
#include "Classes/toolkit/FMultiColumnTableViewDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/DelegateLink.h"
#include "engine/nodes/TableView.h"

class FCCTableViewCell;
class FMCCCTableView;

class FMultiColumnTableView : public stage::Node,
                              public stage::TableViewDataSource,
                              public stage::TableViewDelegate {
public:
    // The scroll directions, as the engine numbers them.
    static constexpr int kDirectionNone = -1;
    static constexpr int kDirectionHorizontal = 0;
    static constexpr int kDirectionVertical = 1;
    static constexpr int kDirectionBoth = 2;

    // A vertical view of viewport `size`, `nodesPerColumn` items per cell (0 counts as 1).
    static FMultiColumnTableView* create(FMultiColumnTableViewDataSource* dataSource, const stage::Size& size,
                                         unsigned nodesPerColumn);
    bool initWithDataSource(FMultiColumnTableViewDataSource* dataSource, const stage::Size& size,
                            unsigned nodesPerColumn);

    // -- Links ----------------------------------------------------------------------------
    void setDataSource(FMultiColumnTableViewDataSource* dataSource, bool reload);
    FMultiColumnTableViewDataSource* getDataSource() const { return dataSource_.get(); }
    void setDelegate(FMultiColumnTableViewDelegate* delegate) { delegate_.reset(delegate); }
    FMultiColumnTableViewDelegate* getDelegate() const { return delegate_.get(); }
    void reloadData();

    // -- Layout ---------------------------------------------------------------------------
    // Every value other than horizontal lays the view out vertically.
    void setDirection(int direction);
    int getDirection() const { return direction_; }
    bool isHorizontal() const { return direction_ == kDirectionHorizontal; }
    // No effect: the index reversal fixes the order.
    void setFillOrder(stage::TableView::VerticalFillOrder) {}
    unsigned getNodesPerColumn() const { return nodesPerColumn_; }
    FMCCCTableView* getTable() const { return table_.get(); }

    // -- Forwarded to the table -----------------------------------------------------------
    // The view's content size is its viewport: setting either sets both.
    void setContentSize(const stage::Size& size) override;
    void setViewSize(const stage::Size& size) { setContentSize(size); }
    stage::Size getViewSize() const;
    // The scrollable area.
    stage::Size getContainerSize() const;
    void setContentOffset(const stage::Point& offset, bool animated);
    stage::Point getContentOffset() const;
    stage::Point minContainerOffset() const;
    stage::Point maxContainerOffset() const;
    void setBounceable(bool bounceable);
    bool isBounceable() const;
    bool isDragging() const;
    bool isTouchMoved() const;

    // -- Items ----------------------------------------------------------------------------
    unsigned getNodeCount() const;
    // The number of table cells: ceil(items / nodesPerColumn); 0 without a data source.
    unsigned getTotalColumn() const;
    // The table cell of item `index`, and the item at `position` of table cell `column`.
    unsigned Idx2Column(unsigned index) const;
    unsigned ColumnRow2Idx(unsigned column, unsigned position) const;
    // The node of item `index` while its cell exists, else null.
    stage::Node* getNode(unsigned index) const;

    // -- Modes of the table ---------------------------------------------------------------
    void enableCacheMode(bool on);
    void setFixTouchMoveMode(bool on);
    void setPreloadColumnCount(int count);
    void setScheduleUpdate(bool on);

    // -- Node cache -----------------------------------------------------------------------
    // The most spare nodes kept per key (30 by default).
    void setNodeCacheSize(int size) { nodeCacheSize_ = size; }
    int getNodeCacheSize() const { return nodeCacheSize_; }
    // Takes a node this view shows off the screen (removed with clean-up) and keeps it
    // under its key while there is room; nodes the view does not show are ignored.
    void pushNodeCache(stage::Node* node);
    // A spare node of `key`, autoreleased like a new one, or null.
    stage::Node* popNodeCache(int key);
    std::size_t getNodeCacheCount(int key) const;

    // -- Replacing nodes in place ---------------------------------------------------------
    // Asks the data source again for item `index` when its cell exists; the old node goes
    // to the cache and the new one takes its place, size and anchor.
    void updateNodeIndex(unsigned index);
    void updateNode();
    // Makes table cell `column` if it does not exist yet, then replaces its items.
    void PreloadColumn(unsigned column);

    // -- Moving to an item ----------------------------------------------------------------
    // Scrolls the least way that shows the item's whole cell and returns the offset aimed
    // at; FMCDelegateMoveDone follows on arrival. While a move runs, or for an index
    // beyond the items, nothing happens and the current offset is returned.
    stage::Point moveToIndex(unsigned index, bool animated);
    bool isMoving() const { return moving_; }

    // -- The table's data source and delegate ---------------------------------------------
    stage::Size tableCellSizeForIndex(stage::TableView* table, int idx) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    void tableCellWillRecycle(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView* view) override;
    void scrollViewDidZoom(stage::ScrollView* view) override;

protected:
    FMultiColumnTableView() = default;
    ~FMultiColumnTableView() override;

private:
    // -- Called by the table ---------------------------------------------------------------
    friend class FMCCCTableView;
    enum class NodeEvent { Touched, Highlight, Unhighlight };
    // The node of `cell` whose box holds the world point, or null.
    stage::Node* nodeAtPoint(FCCTableViewCell* cell, const stage::Point& world) const;
    // Reports `node` of `cell` to the delegate (nothing without one, or for a node that
    // has left the cell).
    void reportNode(NodeEvent event, FCCTableViewCell* cell, stage::Node* node);
    // Hands the scheduled preload's list to the delegate.
    void reportScrollDataUpdate(const std::vector<unsigned>& pending);
    // Sets the table's offset back inside its content, without animation; true when the
    // offset changed (that change was reported as a scroll of its own).
    bool keepOffsetInside(stage::ScrollView* table);

    struct NodeKey {
        stage::WeakRef<stage::Node> node;
        int key = 0;
    };

    FCCTableViewCell* cellAt(unsigned column) const;
    // Sizes `node` to `size` and puts it at `position` of a cell `cellSize` large.
    void placeNode(stage::Node* node, unsigned position, const stage::Size& size, const stage::Size& cellSize) const;
    void rememberKey(stage::Node* node, int key);
    void forgetKey(stage::Node* node);
    void reportWillRecycle(stage::Node* node, unsigned index);
    // The offset nearest `offset` at which the content of `view` does not pass its edges
    // along the layout axis; content shorter than the view rests at the minimum offset.
    stage::Point clampedOffset(const stage::ScrollView* view, const stage::Point& offset) const;
    // Along the layout axis: the length of table cells [from, to).
    float cellsLength(unsigned from, unsigned to) const;
    void moveStep();

    int direction_ = kDirectionVertical;
    stage::Point moveTarget_;
    unsigned moveIndex_ = 0;
    bool moving_ = false;
    unsigned nodesPerColumn_ = 1;
    stage::DelegateLink<FMultiColumnTableViewDataSource> dataSource_;
    stage::DelegateLink<FMultiColumnTableViewDelegate> delegate_;
    stage::RefPtr<FMCCCTableView> table_;  // also a child
    std::map<const stage::Node*, NodeKey> nodeKeys_;
    std::map<int, std::vector<stage::RefPtr<stage::Node>>> nodeCache_;
    int nodeCacheSize_ = 30;
};
