/*
 * Drives an engine table for its owner: it decides when cells are made and turns touches into
 * reports on item nodes. Scrolls and layout passes meet in runScrollHandler, which corrects the
 * offset and then makes cells the engine's way, at once, or through pendingColumns_, a list that a
 * timer works off and that shuts the handler while it is not empty. A touch remembers its cell and
 * node from began to ended, so that a highlight can be taken back.
 */
#include "Classes/toolkit/FMCCCTableView.h"

#include <algorithm>
#include <cmath>

#include "Classes/toolkit/FCCTableViewCell.h"
#include "Classes/toolkit/FMultiColumnTableView.h"
#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"

namespace {

const char* const kPreloadKey = "__fmcPreload";
constexpr float kPreloadTick = 0.01f;

}  // namespace

FMCCCTableView* FMCCCTableView::create(FMultiColumnTableView* owner, const stage::Size& size) {
    auto* table = new FMCCCTableView();
    // The link back is weak: the owner holds this table as its child, and a strong link would keep
    // both alive for good.
    table->owner_.reset(owner);
    table->setDataSource(owner);
    table->setDelegate(owner);
    // Set before the first load, so that the cells are read once.
    table->setVerticalFillOrder(VerticalFillOrder::BottomUp);
    // The owner must already be data source here, since this call loads the cells.
    bool ok = table->initWithViewSize(size, nullptr);
    if (ok) table->setBounceable(true);
    return stage::autoreleasedOrNull(table, ok);
}

// -- The scroll handler -------------------------------------------------------------------

void FMCCCTableView::didScroll() { runScrollHandler(true); }

void FMCCCTableView::updateVisibleCells() { runScrollHandler(false); }

void FMCCCTableView::runScrollHandler(bool scrolled) {
    if (!pendingColumns_.empty() || getNumberOfCells() == 0) return;
    // The calls below reach the owner's delegate and data source, which may drop the table; this
    // reference keeps it until the handler returns.
    stage::RefPtr<FMCCCTableView> protector(this);
    if (scrolled) {
        ScrollView::didScroll();  // the owner keeps the offset inside and reports the scroll
    } else if (FMultiColumnTableView* owner = owner_.get()) {
        owner->keepOffsetInside(this);
    }
    if (cacheMode_) {
        TableView::updateVisibleCells();
    } else {
        makeCellsInView();
    }
}

// Needs at least one cell: with none, a point past the end would give -1. makeCellsInView checks
// this first.
int FMCCCTableView::cellAlongAxis(float along) const {
    int idx = indexAtContainerPoint(isHorizontal() ? stage::Point(along, 0) : stage::Point(0, along));
    if (idx != stage::TableViewCell::kInvalidIdx) return idx;
    return along < 0 ? 0 : getNumberOfCells() - 1;
}

void FMCCCTableView::makeCellsInView() {
    stage::Node* container = getContainer();
    int n = getNumberOfCells();
    if (!container || n == 0) return;
    float scale = isHorizontal() ? container->getScaleX() : container->getScaleY();
    // The edges below are divided by the scale, so a container shrunk to zero has no usable range.
    if (scale <= 0) return;
    stage::Point offset = getContentOffset();
    stage::Size view = getViewSize();
    // The view's two edges along the layout axis, in container space.
    float nearEdge = isHorizontal() ? -offset.x / scale : -offset.y / scale;
    // With a view height of 300, an offset of -700 and scale 2, the edges lie at 350 and 500 in
    // container space.
    float farEdge = isHorizontal() ? (view.width - offset.x) / scale : (view.height - offset.y) / scale;
    int first = cellAlongAxis(nearEdge), last = cellAlongAxis(farEdge);
    if (first > last) std::swap(first, last);
    // With a count of 4, a first cell of 7 becomes 4, so cells 4 to 6 are made before they scroll
    // into view.
    if (preloadColumnCount_ > 0) first -= first % preloadColumnCount_;

    std::vector<unsigned> missing;
    for (int i = first; i <= last; ++i) {
        if (!cellAtIndex(i)) missing.push_back(static_cast<unsigned>(i));
    }
    if (missing.empty()) return;
    stage::RefPtr<FMCCCTableView> protector(this);
    if (!scheduleUpdate_) {
        for (unsigned i : missing) {
            // Checked again because making an earlier cell runs data source code, which may have
            // made this one too.
            if (!cellAtIndex(static_cast<int>(i))) updateCellAtIndex(static_cast<int>(i));
        }
        return;
    }
    // The list is filled before the report, so a scroll the delegate makes meanwhile finds the
    // handler shut and starts no second list.
    pendingColumns_ = std::move(missing);
    reportPending();
    if (!pendingColumns_.empty()) schedule([this](float) { preloadStep(); }, kPreloadTick, kPreloadKey);
}

void FMCCCTableView::preloadStep() {
    FMultiColumnTableView* owner = owner_.get();
    if (pendingColumns_.empty() || !owner) {
        pendingColumns_.clear();
        unschedule(kPreloadKey);
        return;
    }
    stage::RefPtr<FMCCCTableView> protector(this);
    stage::RefPtr<FMultiColumnTableView> keepOwner(owner);
    // For cells 4, 5 and 6 the order is 6, 5, 4; in a vertical table that is from the top down.
    unsigned column = pendingColumns_.back();
    owner->PreloadColumn(column);
    // The list stays in place while the cell is made, so no scroll meanwhile starts another.
    if (!pendingColumns_.empty() && pendingColumns_.back() == column) pendingColumns_.pop_back();
    reportPending();
    if (!pendingColumns_.empty()) return;
    unschedule(kPreloadKey);
    // Cells that scrolled into view while the preload held the handler back.
    updateVisibleCells();
}

void FMCCCTableView::reportPending() {
    if (FMultiColumnTableView* owner = owner_.get()) owner->reportScrollDataUpdate(pendingColumns_);
}

// -- Touches ------------------------------------------------------------------------------

void FMCCCTableView::forgetTouchedNode(bool report) {
    // The fields are emptied before the report, so a nested call finds nothing left and one
    // highlight is not ended twice.
    stage::RefPtr<FCCTableViewCell> cell = touchedCell_;
    stage::RefPtr<stage::Node> node(touchedNode_.get());
    touchedCell_.reset();
    touchedNode_.reset();
    if (!report || !cell || !node) return;
    if (FMultiColumnTableView* owner = owner_.get()) {
        owner->reportNode(FMultiColumnTableView::NodeEvent::Unhighlight, cell.get(), node.get());
    }
}

bool FMCCCTableView::onTouchBegan(stage::Touch* touch) {
    if (!isVisibleInTree() || !TableView::onTouchBegan(touch)) return false;
    stage::RefPtr<FMCCCTableView> protector(this);
    forgetTouchedNode(true);
    dragged_ = false;
    stage::Point inContainer = getContainer()->convertToNodeSpace(touch->getLocation());
    auto* cell = dynamic_cast<FCCTableViewCell*>(cellAtIndex(indexAtContainerPoint(inContainer)));
    FMultiColumnTableView* owner = owner_.get();
    if (!cell || !owner) return true;
    // Kept even when no node lies under the finger, because the release looks for a node in this
    // cell again.
    touchedCell_ = cell;
    stage::Node* node = owner->nodeAtPoint(cell, touch->getLocation());
    touchedNode_.reset(node);
    if (node) owner->reportNode(FMultiColumnTableView::NodeEvent::Highlight, cell, node);
    return true;
}

void FMCCCTableView::onTouchMoved(stage::Touch* touch) {
    if (!isTrackingTouch(touch)) return;
    stage::RefPtr<FMCCCTableView> protector(this);
    bool pass = true;
    if (fixTouchMoveMode_) {
        stage::Point step = touch->getDelta();
        // These are the horizontal and vertical parts of the step. A step of (3, 5) moves a
        // vertical table and is held back in a horizontal one; equal parts, and the other
        // directions, are held back too.
        float across = std::fabs(step.x), along = std::fabs(step.y);
        switch (getDirection()) {
            case Direction::Horizontal: pass = across > along; break;
            case Direction::Vertical: pass = along > across; break;
            default: pass = false; break;
        }
    }
    if (pass) TableView::onTouchMoved(touch);
    // The distance counts even for steps held back above, so a sideways drag over a vertical list
    // does not end as a tap.
    if (isTouchMoved() || touch->getLocation().distance(touch->getStartLocation()) >= kMoveThreshold) dragged_ = true;
    if (dragged_ && touchedCell_) forgetTouchedNode(true);
}

void FMCCCTableView::onTouchEnded(stage::Touch* touch) {
    if (!isTrackingTouch(touch)) return;
    stage::RefPtr<FMCCCTableView> protector(this);
    stage::RefPtr<FCCTableViewCell> cell = touchedCell_;
    if (cell) {
        bool tap = !dragged_ && !isTouchMoved();
        bool inside = getWorldBoundingBox().containsPoint(touch->getLocation());
        // The highlight always ends, even when the finger left the table.
        forgetTouchedNode(true);
        // Fetched only after the unhighlight report, whose receiver may have let the owner go.
        FMultiColumnTableView* owner = owner_.get();
        if (tap && inside && owner) {
            if (stage::Node* node = owner->nodeAtPoint(cell.get(), touch->getLocation())) {
                owner->reportNode(FMultiColumnTableView::NodeEvent::Touched, cell.get(), node);
            }
        }
    }
    TableView::onTouchEnded(touch);
}

void FMCCCTableView::onTouchCancelled(stage::Touch* touch) {
    if (!isTrackingTouch(touch)) return;
    stage::RefPtr<FMCCCTableView> protector(this);
    TableView::onTouchCancelled(touch);
    forgetTouchedNode(true);
}

void FMCCCTableView::onExit() {
    // No report goes out while the table leaves the scene; the highlight is simply forgotten.
    forgetTouchedNode(false);
    TableView::onExit();
}
