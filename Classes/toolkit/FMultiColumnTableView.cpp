/*
 * Shows a flat list of items in an inner table whose cells hold up to nodesPerColumn_ nodes each.
 * The data source and delegate speak in item indexes, the table in cell indexes; Idx2Column and
 * ColumnRow2Idx convert between them and reverse the order unless the layout is horizontal. Table
 * callbacks fill cells with nodes from the data source and, on recycling, offer them to a cache by
 * key, from which they can be taken again. Both partners are linked weakly and held while a
 * callback runs, and the view often holds itself too, since a callback may drop it.
 */
#include "Classes/toolkit/FMultiColumnTableView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/toolkit/FCCTableViewCell.h"
#include "Classes/toolkit/FMCCCTableView.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/NodeCreate.h"

namespace {

const char* const kMoveKey = "__fmcMoveToIndex";
constexpr float kMoveTick = 0.01f;
constexpr unsigned kNoItem = std::numeric_limits<unsigned>::max();

// A number without a case of its own gives vertical.
stage::ScrollView::Direction engineDirection(int direction) {
    switch (direction) {
        case FMultiColumnTableView::kDirectionNone: return stage::ScrollView::Direction::None;
        case FMultiColumnTableView::kDirectionHorizontal: return stage::ScrollView::Direction::Horizontal;
        case FMultiColumnTableView::kDirectionBoth: return stage::ScrollView::Direction::Both;
        default: return stage::ScrollView::Direction::Vertical;
    }
}

}  // namespace

FMultiColumnTableView* FMultiColumnTableView::create(FMultiColumnTableViewDataSource* dataSource,
                                                     const stage::Size& size, unsigned nodesPerColumn) {
    auto* view = new FMultiColumnTableView();
    return stage::autoreleasedOrNull(view, view->initWithDataSource(dataSource, size, nodesPerColumn));
}

bool FMultiColumnTableView::initWithDataSource(FMultiColumnTableViewDataSource* dataSource, const stage::Size& size,
                                               unsigned nodesPerColumn) {
    if (!Node::init()) return false;
    // At least 1, because the index mapping divides by it.
    nodesPerColumn_ = std::max(1u, nodesPerColumn);
    // Set before the table is created, which loads its cells at once and asks this view for their
    // count and contents.
    dataSource_.reset(dataSource);
    // The base version is enough here: there is no table yet whose view could be resized.
    Node::setContentSize(size);
    table_ = FMCCCTableView::create(this, size);
    if (!table_) return false;
    table_->setPosition(0, 0);
    addChild(table_.get(), getLocalZOrder() + 1);
    table_->setBounceable(true);
    return true;
}

FMultiColumnTableView::~FMultiColumnTableView() {
    nodeKeys_.clear();
    nodeCache_.clear();
}

// -- Links --------------------------------------------------------------------------------

void FMultiColumnTableView::setDataSource(FMultiColumnTableViewDataSource* dataSource, bool reload) {
    // Without a reload the cells already made keep the nodes of the former source until they are
    // recycled or updated.
    dataSource_.reset(dataSource);
    if (reload) reloadData();
}

void FMultiColumnTableView::reloadData() {
    if (table_) table_->reloadData();
}

// -- Layout and forwarding ----------------------------------------------------------------

void FMultiColumnTableView::setDirection(int direction) {
    direction_ = direction;
    if (table_) table_->setDirection(engineDirection(direction));
}

void FMultiColumnTableView::setContentSize(const stage::Size& size) {
    Node::setContentSize(size);
    // The default cell size follows the viewport, so a new viewport lays the cells out again.
    if (table_ && table_->getViewSize() != size) {
        table_->setViewSize(size);
        table_->reloadData();
    }
}

// From here on the forwarding methods accept a missing table, as after a failed init: getters
// answer with this view's own size, zero or false, and setters do nothing.
stage::Size FMultiColumnTableView::getViewSize() const { return table_ ? table_->getViewSize() : getContentSize(); }
stage::Size FMultiColumnTableView::getContainerSize() const { return table_ ? table_->getContainerSize() : stage::Size(); }

void FMultiColumnTableView::setContentOffset(const stage::Point& offset, bool animated) {
    if (table_) table_->setContentOffset(offset, animated);
}

stage::Point FMultiColumnTableView::getContentOffset() const {
    return table_ ? table_->getContentOffset() : stage::Point();
}
stage::Point FMultiColumnTableView::minContainerOffset() const {
    return table_ ? table_->minContainerOffset() : stage::Point();
}
stage::Point FMultiColumnTableView::maxContainerOffset() const {
    return table_ ? table_->maxContainerOffset() : stage::Point();
}
void FMultiColumnTableView::setBounceable(bool bounceable) {
    if (table_) table_->setBounceable(bounceable);
}
bool FMultiColumnTableView::isBounceable() const { return table_ && table_->isBounceable(); }
bool FMultiColumnTableView::isDragging() const { return table_ && table_->isDragging(); }
bool FMultiColumnTableView::isTouchMoved() const { return table_ && table_->isTouchMoved(); }

void FMultiColumnTableView::enableCacheMode(bool on) {
    if (table_) table_->enableCacheMode(on);
}
void FMultiColumnTableView::setFixTouchMoveMode(bool on) {
    if (table_) table_->setFixTouchMoveMode(on);
}
void FMultiColumnTableView::setPreloadColumnCount(int count) {
    if (table_) table_->setPreloadColumnCount(count);
}
void FMultiColumnTableView::setScheduleUpdate(bool on) {
    if (table_) table_->setScheduleUpdate(on);
}

// -- Items and index mapping --------------------------------------------------------------

unsigned FMultiColumnTableView::getNodeCount() const {
    FMultiColumnTableViewDataSource* source = dataSource_.get();
    if (!source) return 0;
    stage::RefPtr<stage::Ref> hold = dataSource_.hold();
    // The source's interface takes a view it may change, hence the cast in a const method. The
    // count is asked anew on each call and not stored, so it can change between two calls in one
    // method.
    return source->FMCDataSourceNodeCount(const_cast<FMultiColumnTableView*>(this));
}

unsigned FMultiColumnTableView::getTotalColumn() const {
    unsigned count = getNodeCount();
    // Rounds up without adding first, which could overflow: 7 items at 3 per column give 2 + 1 = 3
    // columns.
    return count / nodesPerColumn_ + (count % nodesPerColumn_ ? 1 : 0);
}

// With 7 items at 3 each in a vertical layout, items 0 to 2 lie in cell 2 and item 6 in cell 0. An
// index beyond the data also gives 0, which is a real cell, so callers check the range first.
unsigned FMultiColumnTableView::Idx2Column(unsigned index) const {
    unsigned row = index / nodesPerColumn_;
    if (isHorizontal()) return row;
    unsigned n = getTotalColumn();
    return row < n ? n - 1 - row : 0;
}

// The reverse of Idx2Column: with the same 7 items, cell 0 at position 0 is item 6. Position 1
// gives 7, past the end, so callers must compare the result with the item count. kNoItem, the
// largest unsigned value, fails that same comparison.
unsigned FMultiColumnTableView::ColumnRow2Idx(unsigned column, unsigned position) const {
    if (isHorizontal()) return position + column * nodesPerColumn_;
    unsigned n = getTotalColumn();
    return column < n ? position + nodesPerColumn_ * (n - 1 - column) : kNoItem;
}

FCCTableViewCell* FMultiColumnTableView::cellAt(unsigned column) const {
    // The table counts in int, so a larger number would turn negative in the cast below.
    if (!table_ || column > static_cast<unsigned>(std::numeric_limits<int>::max())) return nullptr;
    return dynamic_cast<FCCTableViewCell*>(table_->cellAtIndex(static_cast<int>(column)));
}

stage::Node* FMultiColumnTableView::getNode(unsigned index) const {
    if (index >= getNodeCount()) return nullptr;
    // The result is null when the item's cell does not exist at present, as when it is scrolled
    // out in cache mode.
    FCCTableViewCell* cell = cellAt(Idx2Column(index));
    return cell ? cell->getNodeAt(index % nodesPerColumn_) : nullptr;
}

// -- Node cache ---------------------------------------------------------------------------

void FMultiColumnTableView::rememberKey(stage::Node* node, int key) {
    // The node's address is the map key, and an address can be reused after the node dies. The
    // weak link stored beside the cache key lets pushNodeCache tell the two nodes apart.
    if (node) nodeKeys_[node] = NodeKey{stage::WeakRef<stage::Node>(node), key};
}

void FMultiColumnTableView::forgetKey(stage::Node* node) { nodeKeys_.erase(node); }

// Takes the node out of its parent and keeps it as a spare under its remembered key. A node
// without a remembered key is left as it is, parent included. The key is spent here and comes back
// when the data source hands the node out again.
void FMultiColumnTableView::pushNodeCache(stage::Node* node) {
    auto it = node ? nodeKeys_.find(node) : nodeKeys_.end();
    if (it == nodeKeys_.end()) return;
    // An entry whose node has died belongs to an earlier node at the same address.
    bool known = it->second.node.get() == node;
    // Copied out first, since erasing the entry ends the iterator.
    int key = it->second.key;
    nodeKeys_.erase(it);
    if (!known) return;
    // Leaving the parent may release the last reference to the node, so one is held until the end.
    stage::RefPtr<stage::Node> keep(node);
    auto& spare = nodeCache_[key];
    // When the list for this key is full the node is still removed, but not kept.
    if (static_cast<int>(spare.size()) < nodeCacheSize_) spare.push_back(keep);
    node->removeFromParent(true);
}

// Gives back the spare that was added last, or null when there is none under this key. The list
// may exist and be empty, so both cases are tested.
stage::Node* FMultiColumnTableView::popNodeCache(int key) {
    auto it = nodeCache_.find(key);
    if (it == nodeCache_.end() || it->second.empty()) return nullptr;
    stage::RefPtr<stage::Node> node = it->second.back();
    it->second.pop_back();
    // The cache's reference goes to the autorelease pool: the caller holds the node like
    // a newly created one.
    node->retain();
    node->autorelease();
    return node.get();
}

std::size_t FMultiColumnTableView::getNodeCacheCount(int key) const {
    auto it = nodeCache_.find(key);
    return it == nodeCache_.end() ? 0 : it->second.size();
}

// -- Cells --------------------------------------------------------------------------------

int FMultiColumnTableView::numberOfCellsInTableView(stage::TableView*) {
    // Capped so that a huge count does not turn negative as an int.
    return static_cast<int>(std::min<unsigned>(getTotalColumn(), std::numeric_limits<int>::max()));
}

stage::Size FMultiColumnTableView::tableCellSizeForIndex(stage::TableView*, int idx) {
    FMultiColumnTableViewDataSource* source = dataSource_.get();
    unsigned n = getTotalColumn();
    if (!source || idx < 0 || static_cast<unsigned>(idx) >= n) return stage::Size();
    stage::RefPtr<stage::Ref> hold = dataSource_.hold();
    // The source numbers columns from the other end: with 3 columns, table cell 0 asks for the
    // size of column 2.
    return source->FMCDataSourceColumnSize(this, n - 1 - static_cast<unsigned>(idx));
}

// Spreads k nodes over the cell so that the first and last touch its edges, up to rounding. With a
// cell width of 320 and three nodes 100 wide, 20 is left, the spacing is 10 and x is 0, 110 and
// 220. In a horizontal layout the same sums run over the height, and position 0 gets y = 220.
void FMultiColumnTableView::placeNode(stage::Node* node, unsigned position, const stage::Size& size,
                                      const stage::Size& cellSize) const {
    const unsigned k = nodesPerColumn_;
    float spacing = 0;
    if (k >= 2) {
        // Assumes that all nodes of the cell have the size of the one being placed.
        float room = isHorizontal() ? cellSize.height - size.height * static_cast<float>(k)
                                    : cellSize.width - size.width * static_cast<float>(k);
        // Nodes wider than their share touch; they never overlap.
        spacing = std::max(0.f, std::trunc(room / static_cast<float>(k - 1)));
    }
    float x = 0, y = 0;
    if (isHorizontal()) {
        y = (spacing + size.height) * static_cast<float>(k - position - 1);  // first item at the top
    } else {
        x = (spacing + size.width) * static_cast<float>(position);
    }
    node->setContentSize(size);
    stage::Point corner(x, y);
    // The sums give the lower-left corner, but a node that honours its anchor is positioned by
    // that anchor.
    if (!node->isIgnoreAnchorPointForPosition()) corner += node->getAnchorPointInPoints();
    node->setPosition(corner);
}

stage::TableViewCell* FMultiColumnTableView::tableCellAtIndex(stage::TableView* table, int idx) {
    if (!table || idx < 0) return nullptr;
    auto i = static_cast<unsigned>(idx);
    FCCTableViewCell* cell = dynamic_cast<FCCTableViewCell*>(table->dequeueCell());
    if (cell) {
        // Nodes still in a reused cell lose their keys before the cell is cleared, so they cannot
        // enter the cache later under an old key.
        for (std::size_t p = 0; p < cell->getSlotCount(); ++p) forgetKey(cell->getNodeAt(p));
        cell->clear();
    } else {
        cell = FCCTableViewCell::create();
        if (!cell) return nullptr;
    }
    const stage::Size cellSize = table->cellSizeAtIndex(idx);
    cell->setColumn(static_cast<int>(getTotalColumn()) - 1 - idx);
    cell->setContentSize(cellSize);
    // The item index of a slot is later taken as this number plus the slot's position, in
    // recycling and touch reports alike.
    cell->setFirstItem(ColumnRow2Idx(i, 0));
    if (!dataSource_.get()) return cell;
    stage::RefPtr<stage::Ref> hold = dataSource_.hold();

    // The item nodes hang in a layer of their own, not directly in the cell; nodeAtPoint counts
    // only children of this layer as items.
    stage::Layer* container = stage::Layer::create();
    if (!container) return cell;
    container->setContentSize(cellSize);
    container->setAnchorPoint(stage::Point(0, 0));
    container->setPosition(0, 0);
    const int z = getLocalZOrder();
    container->setLocalZOrder(z);
    cell->addChild(container, z + 1);
    cell->setContainer(container);

    for (unsigned p = 0; p < nodesPerColumn_; ++p) {
        // The data source is asked each time: a callback may have dropped it meanwhile.
        FMultiColumnTableViewDataSource* source = dataSource_.get();
        unsigned d = ColumnRow2Idx(i, p);
        // Ends the last, partly filled column: with 7 items at 3 each, cell 0 stops after one
        // node.
        if (!source || d >= source->FMCDataSourceNodeCount(this)) break;
        int key = 0;
        stage::Node* node = source->FMCDataSourceNodeAtIndex(this, d, key);
        rememberKey(node, key);
        // A null node is appended as well, so that the slot number stays equal to the position.
        cell->appendNode(node);
        stage::Size size = source->FMCDataSourceNodeSize(this, d);
        if (!node) continue;
        // The source may hand out a node that still has a parent; it leaves that one before it is
        // added here.
        if (node->getParent()) node->removeFromParent(false);
        placeNode(node, p, size, cellSize);
        container->addChild(node, container->getLocalZOrder() + 1);
    }
    return cell;
}

void FMultiColumnTableView::reportWillRecycle(stage::Node* node, unsigned index) {
    FMultiColumnTableViewDelegate* d = delegate_.get();
    if (!d || !node) return;
    stage::RefPtr<stage::Ref> hold = delegate_.hold();
    d->FMCDelegateNodeWillRecycle(this, node, index);
}

void FMultiColumnTableView::tableCellWillRecycle(stage::TableView*, stage::TableViewCell* tableCell) {
    auto* cell = dynamic_cast<FCCTableViewCell*>(tableCell);
    if (!cell) return;
    stage::RefPtr<FCCTableViewCell> keep(cell);
    stage::RefPtr<FMultiColumnTableView> protector(this);
    // The report comes first, while the node is still in place, and only then does the node go to
    // the cache. Without a delegate nothing is cached and only the key is forgotten. The delegate
    // is looked up for each slot, as a report may have removed it.
    for (std::size_t p = 0; p < cell->getSlotCount(); ++p) {
        // Holds the node through the delegate's callback and its removal from the parent.
        stage::RefPtr<stage::Node> node(cell->getNodeAt(p));
        if (!node) continue;
        if (delegate_.get()) {
            reportWillRecycle(node.get(), cell->getFirstItem() + static_cast<unsigned>(p));
            pushNodeCache(node.get());
        } else {
            forgetKey(node.get());
        }
        cell->setNodeAt(p, nullptr);
    }
    cell->clear();
}

// -- Replacing nodes in place -------------------------------------------------------------

void FMultiColumnTableView::updateNodeIndex(unsigned index) {
    if (!dataSource_.get() || index >= getNodeCount()) return;
    // An item whose cell does not exist is skipped without asking the source; it is fetched when
    // its cell is made.
    FCCTableViewCell* found = cellAt(Idx2Column(index));
    if (!found || !found->getContainer()) return;
    stage::RefPtr<FMultiColumnTableView> protector(this);
    stage::RefPtr<FCCTableViewCell> cell(found);
    const unsigned position = index % nodesPerColumn_;

    stage::RefPtr<stage::Node> old(cell->getNodeAt(position));
    stage::RefPtr<stage::Node> parent(cell->getContainer());
    stage::Point oldPosition, oldAnchor;
    stage::Size oldSize;
    if (old) {
        reportWillRecycle(old.get(), index);
        // Position, size and anchor are noted before the node is handed over, because the same
        // node may come back below and be changed.
        oldPosition = old->getPosition();
        oldSize = old->getContentSize();
        oldAnchor = old->getAnchorPoint();
        // The replacement goes where the old node really was, even if that is not the cell's
        // container.
        if (old->getParent()) parent.reset(old->getParent());
        cell->setNodeAt(position, nullptr);
        // The old node is offered to the cache before the source is asked, so that the source can
        // take this very node back and refill it.
        pushNodeCache(old.get());
        // A node whose key was already forgotten is not the cache's, but it still leaves.
        if (old->getParent() == parent.get()) old->removeFromParent(true);
    }

    FMultiColumnTableViewDataSource* source = dataSource_.get();
    if (!source) return;
    stage::RefPtr<stage::Ref> hold = dataSource_.hold();
    int key = 0;
    stage::Node* fresh = source->FMCDataSourceNodeAtIndex(this, index, key);
    // Without a new node the slot stays empty; the old node is already gone.
    if (!fresh) return;
    rememberKey(fresh, key);
    if (fresh->getParent()) fresh->removeFromParent(false);
    // A replacement takes over the place and size of the old node, and the source is not asked for
    // a size. Only a slot that was empty is laid out from scratch.
    if (old) {
        fresh->setAnchorPoint(oldAnchor);
        fresh->setContentSize(oldSize);
        fresh->setPosition(oldPosition);
    } else {
        placeNode(fresh, position, source->FMCDataSourceNodeSize(this, index), cell->getContentSize());
    }
    parent->addChild(fresh, parent->getLocalZOrder() + 1);
    cell->setNodeAt(position, fresh);
}

void FMultiColumnTableView::updateNode() {
    stage::RefPtr<FMultiColumnTableView> protector(this);
    unsigned count = getNodeCount();
    // The count is taken once. Should a callback shrink the data meanwhile, updateNodeIndex skips
    // the indexes that no longer exist.
    for (unsigned i = 0; i < count; ++i) updateNodeIndex(i);
}

// Takes a table cell index, not a column in the source's order. A missing cell is made first, then
// each of its items is fetched anew, so calling this for an existing cell refreshes it.
void FMultiColumnTableView::PreloadColumn(unsigned column) {
    if (!table_ || column >= getTotalColumn()) return;
    stage::RefPtr<FMultiColumnTableView> protector(this);
    stage::RefPtr<FMCCCTableView> table = table_;
    if (!table->cellAtIndex(static_cast<int>(column))) table->updateCellAtIndex(static_cast<int>(column));
    for (unsigned p = 0; p < nodesPerColumn_; ++p) {
        unsigned d = ColumnRow2Idx(column, p);
        // The count is asked in each round, since the update before it ran callbacks that may have
        // changed the data.
        if (d >= getNodeCount()) break;
        updateNodeIndex(d);
    }
}

// -- Scrolling ----------------------------------------------------------------------------

stage::Point FMultiColumnTableView::clampedOffset(const stage::ScrollView* view, const stage::Point& offset) const {
    stage::Point lo = view->minContainerOffset(), hi = view->maxContainerOffset();
    // When the limits meet or cross, as with content shorter than the view, the content rests at
    // the low one. This test also keeps std::clamp from being called with its bounds reversed,
    // which is undefined.
    auto axis = [](float v, float low, float high) { return low < high ? std::clamp(v, low, high) : low; };
    stage::Point p = offset;
    // Only the layout axis is held inside; the other coordinate passes through unchanged.
    if (isHorizontal()) p.x = axis(p.x, lo.x, hi.x);
    else p.y = axis(p.y, lo.y, hi.y);
    return p;
}

bool FMultiColumnTableView::keepOffsetInside(stage::ScrollView* view) {
    if (!view) return false;
    stage::Point offset = view->getContentOffset();
    stage::Point target = clampedOffset(view, offset);
    if (target == offset) return false;
    view->setContentOffset(target, false);
    // True only if the offset really changed. A view that did not take the correction gives false,
    // so scrollViewDidScroll still reports the scroll instead of dropping it.
    return view->getContentOffset() != offset;
}

void FMultiColumnTableView::scrollViewDidScroll(stage::ScrollView* view) {
    stage::RefPtr<FMultiColumnTableView> protector(this);
    // A corrected offset is a scroll of its own, reported from inside the correction.
    if (keepOffsetInside(view)) return;
    if (FMultiColumnTableViewDelegate* d = delegate_.get()) {
        stage::RefPtr<stage::Ref> hold = delegate_.hold();
        d->FMCDelegateDidScroll(this);
    }
}

void FMultiColumnTableView::scrollViewDidZoom(stage::ScrollView*) {
    if (FMultiColumnTableViewDelegate* d = delegate_.get()) {
        stage::RefPtr<stage::Ref> hold = delegate_.hold();
        d->FMCDelegateDidZoom(this);
    }
}

void FMultiColumnTableView::reportScrollDataUpdate(const std::vector<unsigned>& pending) {
    if (FMultiColumnTableViewDelegate* d = delegate_.get()) {
        stage::RefPtr<stage::Ref> hold = delegate_.hold();
        std::vector<unsigned> copy = pending;  // the delegate may start or end a preload
        d->FMCDelegateScrollDataUpdate(this, copy);
    }
}

// -- Moving to an item --------------------------------------------------------------------

float FMultiColumnTableView::cellsLength(unsigned from, unsigned to) const {
    // Sums the cells from "from" up to but not including "to"; an empty range gives 0. The table
    // must exist, which moveToIndex checks.
    float length = 0;
    for (unsigned i = from; i < to; ++i) {
        stage::Size size = table_->cellSizeAtIndex(static_cast<int>(i));
        length += isHorizontal() ? size.width : size.height;
    }
    return length;
}

stage::Point FMultiColumnTableView::moveToIndex(unsigned index, bool animated) {
    stage::Point current = getContentOffset();
    // A second move is refused while one is under way, and the caller gets the current offset
    // back.
    if (moving_ || !table_ || index >= getNodeCount()) return current;
    const unsigned n = static_cast<unsigned>(std::max(0, table_->getNumberOfCells()));
    const unsigned column = index / nodesPerColumn_;
    if (column >= n) return current;  // the table has not been reloaded since the data grew
    moving_ = true;
    moveIndex_ = index;

    // The offsets at which the item's cell rests against the near and the far edge.
    float lower, upper, at;
    const stage::Point min = minContainerOffset();
    // Between the two limits the cell is fully in view. Take ten rows of 100 with one item each,
    // min.y = -700 and an offset of -700: item 9 is table cell 0, lower is 0 and upper is -700 +
    // 900 = 200, so the content moves to 0. Item 0 is cell 9 with limits -900 and -700, and
    // nothing moves.
    if (isHorizontal()) {
        lower = -cellsLength(0, column);
        upper = min.x + cellsLength(column + 1, n);
        at = current.x;
    } else {
        const unsigned t = n - 1 - column;  // the table cell of the item's row
        lower = -cellsLength(0, t);
        upper = min.y + cellsLength(t + 1, n);
        at = current.y;
    }
    stage::Point target = current;
    if (!(at >= lower && at <= upper)) {
        // Moves to the limit on the side where the offset lies, the shortest way to bring the cell
        // into view.
        float to = at <= lower ? lower : upper;
        target = isHorizontal() ? stage::Point(to, 0) : stage::Point(0, to);
    }
    // Where the scroll handler would let the content rest, so that the move can arrive.
    target = clampedOffset(table_.get(), target);
    moveTarget_ = target;
    if (target != current) table_->setContentOffset(target, animated);
    // Scheduled even if nothing has to move, so the delegate hears of the arrival on a later tick
    // and not from inside this call.
    schedule([this](float) { moveStep(); }, kMoveTick, kMoveKey);
    return target;
}

void FMultiColumnTableView::moveStep() {
    stage::Point now = getContentOffset();
    // Only the layout axis decides; a drift on the other one does not keep the move open.
    bool arrived = isHorizontal() ? now.x == moveTarget_.x : now.y == moveTarget_.y;
    // A finger or a fling that took over from the glide ends the move once it has let go.
    if (!arrived && table_ && (table_->isScrolling() || table_->isDragging())) return;
    unschedule(kMoveKey);
    // Cleared before the delegate is told, so that it can start the next move from its callback.
    moving_ = false;
    // A move that was interrupted ends without a report.
    if (!arrived) return;
    if (FMultiColumnTableViewDelegate* d = delegate_.get()) {
        stage::RefPtr<stage::Ref> hold = delegate_.hold();
        stage::RefPtr<FMultiColumnTableView> protector(this);
        d->FMCDelegateMoveDone(this, moveIndex_);
    }
}

// -- Node reports -------------------------------------------------------------------------

stage::Node* FMultiColumnTableView::nodeAtPoint(FCCTableViewCell* cell, const stage::Point& world) const {
    stage::Layer* container = cell ? cell->getContainer() : nullptr;
    if (!container) return nullptr;
    stage::Point local = container->convertToNodeSpace(world);
    for (std::size_t p = 0; p < cell->getSlotCount(); ++p) {
        stage::Node* node = cell->getNodeAt(p);
        // The bounding box is in the parent's space, as is the converted point, so a node hanging
        // elsewhere cannot be tested and is passed over. Where nodes overlap, the lowest slot
        // wins.
        if (node && node->getParent() == container && node->getBoundingBox().containsPoint(local)) return node;
    }
    return nullptr;
}

void FMultiColumnTableView::reportNode(NodeEvent event, FCCTableViewCell* cell, stage::Node* node) {
    FMultiColumnTableViewDelegate* d = delegate_.get();
    // The node must still be in one of the cell's slots. One that was replaced between highlight
    // and release has no item index any more, so nothing is reported for it.
    int position = cell ? cell->positionOf(node) : -1;
    if (!d || position < 0) return;
    stage::RefPtr<stage::Ref> hold = delegate_.hold();
    stage::RefPtr<FMultiColumnTableView> protector(this);
    stage::RefPtr<stage::Node> keep(node);
    unsigned index = cell->getFirstItem() + static_cast<unsigned>(position);
    switch (event) {
        case NodeEvent::Touched: d->FMCDelegateNodeTouched(this, node, index); break;
        case NodeEvent::Highlight: d->FMCDelegateNodeHighlight(this, node, index); break;
        case NodeEvent::Unhighlight: d->FMCDelegateNodeUnhighlight(this, node, index); break;
    }
}
