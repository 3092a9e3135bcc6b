#pragma once
// The engine table inside a multi-column table view.
//
// It always fills vertically from the bottom up (cell 0 at the bottom); the owner's index
// reversal puts the first items at the top. Its data source and delegate are the owner.
//
// The scroll handler, run on every scroll and whenever the table lays out its cells:
// - while the scheduled preload still has cells to make, nothing happens;
// - a table without cells does nothing;
// - otherwise the owner first keeps the offset inside the content (and reports the
//   scroll), then the cells are made: in cache mode as the engine table does (cells come
//   and go with the view); else every cell in view that does not exist yet is made, at
//   once or, with scheduled updates, one per tick of 0.01 s, last index first. Cells are
//   never recycled outside cache mode.
//
// Touches are reported per item node through the owner. With the touch-move lock a drag
// scrolls the table only along its direction (a step that runs more across than along is
// held back), so a list inside a list moves one way at a time.

#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/nodes/TableView.h"

class FCCTableViewCell;
class FMultiColumnTableView;

class FMCCCTableView : public stage::TableView {
public:
    // The table for `owner`, of view size `size`, bouncing, cells loaded from the owner.
    static FMCCCTableView* create(FMultiColumnTableView* owner, const stage::Size& size);

    FMultiColumnTableView* getOwner() const { return owner_.get(); }

    // -- Modes ----------------------------------------------------------------------------
    void setFixTouchMoveMode(bool on) { fixTouchMoveMode_ = on; }
    bool isFixTouchMoveMode() const { return fixTouchMoveMode_; }
    // Cells in view are made from a multiple of this index on; negative gives 0.
    void setPreloadColumnCount(int count) { preloadColumnCount_ = count < 0 ? 0 : count; }
    int getPreloadColumnCount() const { return preloadColumnCount_; }
    void enableCacheMode(bool on) { cacheMode_ = on; }
    bool isCacheMode() const { return cacheMode_; }
    void setScheduleUpdate(bool on) { scheduleUpdate_ = on; }
    bool isScheduleUpdate() const { return scheduleUpdate_; }
    // The cells the scheduled preload still has to make; the next one is the last.
    const std::vector<unsigned>& getPendingColumns() const { return pendingColumns_; }

    // -- Touches --------------------------------------------------------------------------
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    void onExit() override;

protected:
    FMCCCTableView() = default;

    void didScroll() override;
    void updateVisibleCells() override;

private:
    void runScrollHandler(bool scrolled);
    // Makes (or queues) every cell in view that does not exist yet.
    void makeCellsInView();
    // The cell at a distance `along` the layout axis from cell 0's edge; clamped to the
    // first or last cell outside the content.
    int cellAlongAxis(float along) const;
    void preloadStep();
    void reportPending();
    void forgetTouchedNode(bool report);

    stage::WeakRef<FMultiColumnTableView> owner_;
    bool fixTouchMoveMode_ = false;
    int preloadColumnCount_ = 0;
    bool cacheMode_ = true;
    bool scheduleUpdate_ = false;
    std::vector<unsigned> pendingColumns_;

    // The touch on an item node: its cell and the node it highlighted (if any).
    stage::RefPtr<FCCTableViewCell> touchedCell_;
    stage::WeakRef<stage::Node> touchedNode_;
    // The touch travelled far enough to be a drag, whether or not it scrolled the table.
    bool dragged_ = false;
};
