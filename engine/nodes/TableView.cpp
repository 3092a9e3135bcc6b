/*
 * Shows a scrolling list while keeping cells just for the rows in view. The data source's sizes
 * become running positions, which give the container its length and turn a scroll offset into a
 * range of indices; cells leaving that range go to a free list, from which the data source can
 * dequeue them. Callbacks may re-enter the table, so passes bump a shared counter, and a loop that
 * finds it changed stops in favour of the newer pass. Touches follow one highlighted cell until it
 * is tapped, dragged or recycled.
 */
#include "engine/nodes/TableView.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace stage {

TableView::TableView() = default;
TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    // Must precede initialisation, which ends by loading the cells from the data source.
    table->setDataSource(dataSource);
    if (!table->initWithViewSize(viewSize, container)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    // Calls the base version directly, leaving the one load to reloadData below.
    ScrollView::setDirection(Direction::Vertical);
    initialised_ = true;
    reloadData();
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // Kept here for the cell callbacks and in the base class for the scroll callbacks.
    delegate_.reset(delegate);
    ScrollView::setDelegate(delegate);
}

// -- Layout -------------------------------------------------------------------------------

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    if (initialised_) reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (initialised_) reloadData();
}

void TableView::setContainer(Node* container) {
    if (!container || container == getContainer()) return;
    // A callback may release the table, so this reference keeps it alive until the method returns.
    // Other methods that run callbacks do the same.
    RefPtr<TableView> protector(this);
    ++pass_;
    std::vector<RefPtr<TableViewCell>> cells = used_;
    // Done while the old container is still current, since recycleCell detaches a cell just from
    // the current container. The loop runs over a copy because recycling erases from used_.
    for (auto& cell : cells) recycleCell(cell.get());
    ScrollView::setContainer(container);
    if (initialised_) reloadData();
}

void TableView::readCellPositions() {
    TableViewDataSource* source = dataSource_.get();
    RefPtr<Ref> hold = dataSource_.hold();
    int n = source ? std::max(0, source->numberOfCellsInTableView(this)) : 0;
    sizes_.assign(static_cast<std::size_t>(n), Size());
    // One entry more than there are cells: sizes 40, 60 and 50 give 0, 40, 100, 150, so cell i
    // spans positions_[i] to positions_[i + 1] and the last entry is the total. An empty table
    // still has its single 0.
    positions_.assign(static_cast<std::size_t>(n) + 1, 0.f);
    float at = 0;
    for (int i = 0; i < n; ++i) {
        // The data source is asked each time: a callback may have dropped it meanwhile.
        TableViewDataSource* s = dataSource_.get();
        Size size = s ? s->tableCellSizeForIndex(this, i) : Size();
        // Negative sizes count as 0, which keeps the positions in ascending order for the binary
        // searches.
        size = Size(std::max(0.f, size.width), std::max(0.f, size.height));
        auto k = static_cast<std::size_t>(i);
        sizes_[k] = size;
        positions_[k] = at;
        at += isHorizontal() ? size.width : size.height;
    }
    positions_.back() = at;
}

void TableView::refreshContainerSize() {
    Node* container = getContainer();
    if (!container) return;
    Point oldOffset = getContentOffset();
    // Read before the resize, because the distance from the old minimum is carried over. If the
    // minimum goes from -100 to -150, an offset of -80 becomes -130, still 20 above it.
    Point oldMin = minContainerOffset();
    Size view = getViewSize();
    float total = positions_.back();
    container->setContentSize(isHorizontal() ? Size(total, view.height) : Size(view.width, total));
    Point target = oldOffset;
    // A vertical list is read from the top: keep that edge where it was.
    if (!isHorizontal()) target.y = minContainerOffset().y + (oldOffset.y - oldMin.y);
    placeContainer(clampOffset(target));
    // Top-down origins are measured from the total length, so cells that stay in use have to move
    // when it changes.
    placeUsedCells();
}

float TableView::axisFromStart(const Point& p) const {
    if (isHorizontal()) return p.x;
    if (fillOrder_ == VerticalFillOrder::BottomUp) return p.y;
    // Top-down cells start at the container's upper edge while y grows upwards: with a total of
    // 150, y = 130 lies 20 along the axis.
    return positions_.back() - p.y;
}

Point TableView::cellOriginAtIndex(int idx) const {
    if (idx < 0 || idx >= getNumberOfCells()) return Point();
    auto k = static_cast<std::size_t>(idx);
    if (isHorizontal()) return Point(positions_[k], 0);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Point(0, positions_[k]);
    // The origin is the cell's lower edge, hence the end position: with sizes 40, 60 and 50, cell
    // 0 sits at 150 - 40 = 110.
    return Point(0, positions_.back() - positions_[k + 1]);
}

Size TableView::cellSizeAtIndex(int idx) const {
    if (idx < 0 || idx >= getNumberOfCells()) return Size();
    return sizes_[static_cast<std::size_t>(idx)];
}

int TableView::indexAtContainerPoint(const Point& point) const {
    int n = getNumberOfCells();
    float a = axisFromStart(point);
    if (n == 0 || a < 0 || a > positions_.back()) return TableViewCell::kInvalidIdx;
    // Finds the first cell whose end lies beyond the point. With ends 40, 100 and 150, a point at
    // 40 belongs to cell 1; one at exactly 150 gives 3, which the clamp below turns into the last
    // cell, 2.
    auto it = std::upper_bound(positions_.begin() + 1, positions_.end(), a);
    int idx = static_cast<int>(it - (positions_.begin() + 1));
    return std::min(idx, n - 1);
}

void TableView::visibleRange(int& first, int& last) const {
    first = 0;
    last = -1;
    int n = getNumberOfCells();
    Node* container = getContainer();
    if (n == 0 || !container) return;
    float sx = container->getScaleX(), sy = container->getScaleY();
    // Guards the divisions below; such a scale yields an empty range.
    if (sx <= 0 || sy <= 0) return;
    Size view = getViewSize();
    Point offset = getContentOffset();
    // The view's corners in container space, then along the axis.
    float a0 = axisFromStart(Point(-offset.x / sx, -offset.y / sy));
    float a1 = axisFromStart(Point((view.width - offset.x) / sx, (view.height - offset.y) / sy));
    // In a top-down list the axis runs against y, so the view's lower corner has the larger value.
    if (a0 > a1) std::swap(a0, a1);
    // A cell is in view when it overlaps (a0, a1) by more than an edge.
    first = static_cast<int>(std::upper_bound(positions_.begin() + 1, positions_.end(), a0) -
                             (positions_.begin() + 1));
    // Counts the cells that start before a1. For sizes 40, 60 and 50 and a view from 40 to 100,
    // both first and last are 1, as cells 0 and 2 merely touch the edges.
    last = static_cast<int>(std::lower_bound(positions_.begin(), positions_.begin() + n, a1) - positions_.begin()) - 1;
    if (first >= n || last < first) {
        first = 0;
        last = -1;
    }
}

void TableView::placeCell(TableViewCell* cell, int idx) {
    cell->setContentSize(cellSizeAtIndex(idx));
    Point origin = cellOriginAtIndex(idx);
    // The origin is a corner, but the position refers to the anchor point unless the cell ignores
    // it.
    if (!cell->isIgnoreAnchorPointForPosition()) origin += cell->getAnchorPointInPoints();
    cell->setPosition(origin);
}

void TableView::placeUsedCells() {
    for (auto& cell : used_) placeCell(cell.get(), cell->getIdx());
}

// -- Cells --------------------------------------------------------------------------------

void TableView::reloadData() {
    RefPtr<TableView> protector(this);
    unsigned pass = ++pass_;
    // A copy, because recycleCell erases from used_ during the loop.
    std::vector<RefPtr<TableViewCell>> cells = used_;
    for (auto& cell : cells) {
        recycleCell(cell.get());
        if (pass != pass_) return;  // a callback reloaded meanwhile and did the whole job
    }
    // Comes after recycling, so the old cells are already free when new ones are asked for.
    readCellPositions();
    if (pass != pass_) return;
    refreshContainerSize();
    updateVisibleCells();
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = freeCells_.front();
    freeCells_.erase(freeCells_.begin());
    // Leaving the free list may drop the last reference, so the autorelease keeps the cell alive
    // for the caller to use.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    if (idx < 0) return nullptr;
    for (auto& cell : used_) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

std::vector<TableViewCell*> TableView::getVisibleCells() const {
    std::vector<TableViewCell*> cells;
    cells.reserve(used_.size());
    for (auto& cell : used_) cells.push_back(cell.get());
    return cells;
}

void TableView::recycleCell(TableViewCell* cell) {
    auto it = std::find_if(used_.begin(), used_.end(), [cell](const auto& c) { return c.get() == cell; });
    if (it == used_.end()) return;
    RefPtr<TableViewCell> keep = *it;
    // Taken out before the callbacks run, so a delegate looking up this index no longer finds the
    // cell.
    used_.erase(it);
    if (touchedCell_ == keep) forgetTouchedCell(true);
    if (TableViewDelegate* d = delegate_.get()) {
        RefPtr<Ref> hold = delegate_.hold();
        d->tableCellWillRecycle(this, cell);
    }
    if (cell->getParent() && cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    // Follows the delegate call, which therefore still sees the cell as it was in use.
    cell->reset();
    auto known = std::find(freeCells_.begin(), freeCells_.end(), keep);
    if (known == freeCells_.end()) freeCells_.push_back(keep);
}

void TableView::createCell(int idx) {
    TableViewDataSource* source = dataSource_.get();
    Node* container = getContainer();
    if (!source || !container || idx < 0 || idx >= getNumberOfCells()) return;
    RefPtr<Ref> hold = dataSource_.hold();
    unsigned pass = pass_;
    RefPtr<TableViewCell> cell(source->tableCellAtIndex(this, idx));
    // The data source may have reloaded the table or swapped the container during the call; its
    // cell then belongs to an outdated pass and is dropped.
    if (!cell || pass != pass_ || container != getContainer() || idx >= getNumberOfCells()) return;
    // A data source may hand back a free cell without dequeuing it, or a cell in use.
    freeCells_.erase(std::remove(freeCells_.begin(), freeCells_.end(), cell), freeCells_.end());
    // Must come before the lookup below: if the data source returns the very cell already shown at
    // this index, it would otherwise be recycled while being placed.
    used_.erase(std::remove(used_.begin(), used_.end(), cell), used_.end());
    if (TableViewCell* old = cellAtIndex(idx)) recycleCell(old);
    cell->setIdx(idx);
    placeCell(cell.get(), idx);
    if (cell->getParent() != container) {
        cell->removeFromParent(false);
        container->addChild(cell.get());
    }
    // Inserting before the first higher index keeps used_ in ascending order.
    auto at = std::find_if(used_.begin(), used_.end(), [idx](const auto& c) { return c->getIdx() > idx; });
    used_.insert(at, cell);
}

void TableView::updateVisibleCells() {
    RefPtr<TableView> protector(this);
    unsigned pass = ++pass_;
    int first = 0, last = -1;
    visibleRange(first, last);
    // Collected first, as recycling changes used_. These cells leave before new ones are created,
    // so they can be reused in the same pass.
    std::vector<RefPtr<TableViewCell>> leaving;
    for (auto& cell : used_) {
        if (cell->getIdx() < first || cell->getIdx() > last) leaving.push_back(cell);
    }
    for (auto& cell : leaving) {
        recycleCell(cell.get());
        if (pass != pass_) return;
    }
    for (int i = first; i <= last; ++i) {
        if (cellAtIndex(i)) continue;
        createCell(i);
        if (pass != pass_) return;
    }
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= getNumberOfCells()) return;
    RefPtr<TableView> protector(this);
    // The old cell is recycled first so the data source can dequeue it for its replacement. A cell
    // made outside the view stays until the next updateVisibleCells.
    if (TableViewCell* cell = cellAtIndex(idx)) recycleCell(cell);
    createCell(idx);
}

void TableView::insertCellAtIndex(int idx) {
    RefPtr<TableView> protector(this);
    ++pass_;
    // Opens a gap for the new cell: inserting at 2 turns indices 1, 2, 3 into 1, 3, 4, and the
    // final update fills 2 if it is in view. The data source is asked for its count right after,
    // so it must already include the new cell.
    for (auto& cell : used_) {
        if (idx >= 0 && cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    }
    readCellPositions();
    refreshContainerSize();
    // Cells pushed past the end (a data source that did not grow) leave here.
    updateVisibleCells();
}

void TableView::removeCellAtIndex(int idx) {
    if (idx < 0 || idx >= getNumberOfCells()) return;
    RefPtr<TableView> protector(this);
    if (TableViewCell* cell = cellAtIndex(idx)) recycleCell(cell);
    ++pass_;
    // Closes the gap: with cell 2 recycled, indices 1 and 3 become 1 and 2. Recycling it first
    // prevents two cells from sharing an index.
    for (auto& cell : used_) {
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    readCellPositions();
    refreshContainerSize();
    updateVisibleCells();
}

void TableView::didScroll() {
    RefPtr<TableView> protector(this);
    // Runs before the base class handles the scroll, so code called from there finds the cells up
    // to date.
    updateVisibleCells();
    ScrollView::didScroll();
}

// -- Touches ------------------------------------------------------------------------------

void TableView::forgetTouchedCell(bool report) {
    RefPtr<TableViewCell> cell = touchedCell_;
    // Cleared before the callback, so a nested call finds nothing and the cell is not
    // unhighlighted twice.
    touchedCell_.reset();
    if (!report || !cell) return;
    if (TableViewDelegate* d = delegate_.get()) {
        RefPtr<Ref> hold = delegate_.hold();
        d->tableCellUnhighlight(this, cell.get());
    }
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    RefPtr<TableView> protector(this);
    forgetTouchedCell(true);
    // Container space takes the scroll position and zoom into account.
    Point inContainer = getContainer()->convertToNodeSpace(touch->getLocation());
    if (TableViewCell* cell = cellAtIndex(indexAtContainerPoint(inContainer))) {
        touchedCell_ = cell;
        if (TableViewDelegate* d = delegate_.get()) {
            RefPtr<Ref> hold = delegate_.hold();
            d->tableCellHighlight(this, cell);
        }
    }
    // A touch that hits no cell is still accepted, so empty areas can be dragged.
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    RefPtr<TableView> protector(this);
    ScrollView::onTouchMoved(touch);
    // Once the touch counts as a drag the highlight goes, and its end will not report a tap.
    if (touchedCell_ && isTouchMoved()) forgetTouchedCell(true);
}

void TableView::onTouchEnded(Touch* touch) {
    RefPtr<TableView> protector(this);
    RefPtr<TableViewCell> cell = touchedCell_;
    // Cleared up front so that recycling the cell inside the callback below does not unhighlight
    // it again.
    touchedCell_.reset();
    if (cell && isTrackingTouch(touch) && !isTouchMoved()) {
        if (TableViewDelegate* d = delegate_.get()) {
            RefPtr<Ref> hold = delegate_.hold();
            d->tableCellUnhighlight(this, cell.get());
            // The unhighlight may have reloaded the table or dropped the delegate.
            bool alive = cell->getIdx() != TableViewCell::kInvalidIdx && cellAtIndex(cell->getIdx()) == cell.get();
            // A tap needs the cell still in use, the table running, the same delegate, and a
            // release inside the view.
            if (alive && isRunning() && delegate_.get() == d && getViewRect().containsPoint(touch->getLocation())) {
                d->tableCellTouched(this, cell.get());
            }
        }
    }
    // Called last because the tracking and movement state is read above, before the base class
    // ends the touch.
    ScrollView::onTouchEnded(touch);
}

void TableView::onTouchCancelled(Touch* touch) {
    RefPtr<TableView> protector(this);
    ScrollView::onTouchCancelled(touch);
    forgetTouchedCell(true);
}

void TableView::onExit() {
    // Leaving the stage drops the touched cell without telling the delegate.
    forgetTouchedCell(false);
    ScrollView::onExit();
}

}  // namespace stage
