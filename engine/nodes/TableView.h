#pragma once
// A scroll view that shows a list of cells from a data source, keeping only the cells in
// view alive and reusing the ones that leave.
//
// Layout: a horizontal table lays its cells out left to right; every other direction is a
// vertical table, filled top-down (cell 0 at the top) or bottom-up (cell 0 at the bottom).
// The container is (total length x view height) or (view width x total length). A vertical
// table starts at its top whatever its fill order, and a change of content (reloadData,
// insert, remove) keeps the distance of the view from the top (from the left for a
// horizontal table), clamped into range; such adjustments lay out cells but report no
// scroll to the delegate.
//
// Cells: the table asks the data source for every index coming into view and recycles
// every cell leaving it (tableCellWillRecycle, then out of the container, reset, onto
// the free list that dequeueCell takes from). Cells are sized to their slot and placed
// by their lower-left corner. The cell count and sizes are read on reloadData (and on
// insert and remove); change the data, then call one of them.
//
// Touches: a touch going down on a cell highlights it; releasing it inside the view
// reports unhighlight and then tableCellTouched, unless the touch moved far enough to
// scroll (then the cell is unhighlighted as soon as it moves). Callbacks may reload the
// table or remove it from the scene: the table keeps itself alive until it returns.
//
// Data source and delegate are not owned and are held weakly when they are engine objects.

#include <vector>

#include "engine/nodes/ScrollView.h"
#include "engine/nodes/TableViewCell.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    // Vertical and top-down; loads the cells of the data source set so far.
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    // -- Links --------------------------------------------------------------------------
    void setDataSource(TableViewDataSource* dataSource) { dataSource_.reset(dataSource); }
    TableViewDataSource* getDataSource() const { return dataSource_.get(); }
    // Also the table's scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return delegate_.get(); }

    // -- Layout -------------------------------------------------------------------------
    // Changing the direction or the fill order reloads a table that shows cells.
    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    // A new container empties the table; the cells are then loaded into it.
    void setContainer(Node* container) override;

    // -- Cells --------------------------------------------------------------------------
    // Recycles every cell, reads count and sizes again and shows the cells in view.
    void reloadData();
    // A recycled cell (autoreleased, like a new one) or null when none is free.
    TableViewCell* dequeueCell();
    // The cell shown for `idx`, or null when that cell is not alive.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source again for the cell at `idx` (recycling the one shown); does
    // nothing for an index outside the data.
    void updateCellAtIndex(int idx);
    // The data source already counts the new cell at `idx` / no longer counts the
    // removed one; the cells after it move along.
    void insertCellAtIndex(int idx);
    void removeCellAtIndex(int idx);

    // The count read at the last reload (or insert, remove).
    int getNumberOfCells() const { return static_cast<int>(positions_.size()) - 1; }
    // The cells alive, by ascending index.
    std::vector<TableViewCell*> getVisibleCells() const;
    std::size_t getFreeCellCount() const { return freeCells_.size(); }
    // Where cell `idx` sits in the container (its lower-left corner) and its size.
    Point cellOriginAtIndex(int idx) const;
    Size cellSizeAtIndex(int idx) const;
    // The index of the cell under a point in container space, or kInvalidIdx.
    int indexAtContainerPoint(const Point& point) const;

    // -- Touches and life ---------------------------------------------------------------
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    TableView();
    ~TableView() override;

    // Lays out the cells in view, then tells the delegate.
    void didScroll() override;
    // Makes the alive cells exactly those in view: recycles the others and asks the data
    // source for the missing ones. Subclasses that build cells their own way override it.
    virtual void updateVisibleCells();
    // Takes a cell out for reuse, telling the delegate first.
    void recycleCell(TableViewCell* cell);

private:
    // Reads count and sizes from the data source into positions_.
    void readCellPositions();
    // Sizes the container to the cells, keeping the view's distance from the start.
    void refreshContainerSize();
    void placeCell(TableViewCell* cell, int idx);
    void placeUsedCells();
    void createCell(int idx);
    // The first and last index in view; last < first when none.
    void visibleRange(int& first, int& last) const;
    // Distance along the layout axis from the fill start, in container space.
    float axisFromStart(const Point& containerPoint) const;
    void forgetTouchedCell(bool report);

    DelegateLink<TableViewDataSource> dataSource_;
    DelegateLink<TableViewDelegate> delegate_;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;

    std::vector<Size> sizes_;
    std::vector<float> positions_{0.f};  // start of cell i along the axis; back() = total
    std::vector<RefPtr<TableViewCell>> used_;  // by ascending index
    std::vector<RefPtr<TableViewCell>> freeCells_;
    RefPtr<TableViewCell> touchedCell_;
    // Changes on every layout pass and reload, so a pass that a callback overtook stops.
    unsigned pass_ = 0;
    bool initialised_ = false;
};

}  // namespace stage
