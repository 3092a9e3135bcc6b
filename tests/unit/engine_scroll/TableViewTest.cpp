/*
 * Checks a scrolling table from outside: which rows are alive, where they sit, and what its data
 * source and delegate hear. Rows plays both of those parts and keeps counters and a log, while the
 * fixture builds a table over a 640 x 1136 window. Most tests move the content by offset, drag or
 * reload, then compare the live indexes with a list worked out independently from the container
 * height and offset. The touch tests compare the order of log entries instead. The remaining tests
 * change or destroy the table or its data source while it is in use, so ownership matters: the
 * fixture holds Rows, and the scene holds the table.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/TableView.h"
#include "unit/engine_scroll/ScrollFixture.h"

using namespace stage;
using stagetest::ScrollFixture;

namespace {

// Data source and delegate in one engine object, as the screens are; logs what it hears.
class Rows : public Node, public TableViewDataSource, public TableViewDelegate {
public:
    // The new object is autoreleased before it is returned, so a caller that needs it for longer
    // must take its own reference, as addTable does through rows_.
    static Rows* create(int count, Size cell) {
        auto* r = new Rows();
        r->init();
        r->count = count;
        r->cell = cell;
        r->autorelease();
        return r;
    }

    int numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return cell; }
    // Asks the table for a recycled cell first and creates one only when none is waiting. So asked
    // is always created plus reused, which lets the tests tell recycling from fresh allocation.
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        ++asked;
        TableViewCell* c = table->dequeueCell();
        if (c) {
            ++reused;
        } else {
            c = TableViewCell::create();
            ++created;
        }
        (void)idx;
        // The row number is not written into the cell here. The tests read it back through
        // getIdx(), so they also check that the table numbers the cells it is given, reused ones
        // included.
        return c;
    }
    void tableCellTouched(TableView* table, TableViewCell* c) override {
        // Logged before the hook runs, because the hook may reload or remove the table. Neither
        // the table nor the cell is used after the hook returns.
        log.push_back("touched " + std::to_string(c->getIdx()));
        if (onTouched) onTouched(table, c);
    }
    void tableCellHighlight(TableView*, TableViewCell* c) override { log.push_back("highlight " + std::to_string(c->getIdx())); }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override {
        log.push_back("unhighlight " + std::to_string(c->getIdx()));
    }
    void tableCellWillRecycle(TableView*, TableViewCell* c) override {
        ++recycled;
        // The index is read during the callback, so the cell must still carry its old row number
        // at that moment.
        lastRecycled = c->getIdx();
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    int count = 0;
    Size cell;
    // lastRecycled starts at -2, which is no row index, so a recycle that never happened cannot
    // pass for one of row 0.
    int asked = 0, created = 0, reused = 0, recycled = 0, lastRecycled = -2, scrolls = 0;
    std::vector<std::string> log;
    std::function<void(TableView*, TableViewCell*)> onTouched;
};

// A targeted, swallowing handler inside a cell, standing for a button.
class Pad : public Layer {
public:
    // The log is borrowed, not copied: the vector must outlive the pad.
    static Pad* create(std::vector<std::string>* log) {
        auto* p = new Pad();
        p->init();
        p->log_ = log;
        p->setContentSize(Size(100, 100));
        p->setTouchMode(TouchMode::OneByOne);
        p->setSwallowsTouches(true);
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    // Returning true claims the touch, which is what makes the later onTouchEnded arrive.
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override { log_->push_back("pad ended"); }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Fixture that builds one table at a time and works out, without asking the table for its cells,
// which rows ought to be alive.
class TableViewTest : public ScrollFixture {
protected:
    // A table over the whole window showing rows of 640 x 100.
    TableView* addTable(int count, TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TopDown,
                        ScrollView::Direction direction = ScrollView::Direction::Vertical, Size cell = {640, 100}) {
        // Replaces the Rows of an earlier call, so a test that builds several tables starts each
        // with zeroed counters and an empty log.
        rows_ = Rows::create(count, cell);
        TableView* t = TableView::create(rows_.get(), Size(640, 1136));
        // Set before the direction and fill order, so that any recycling those two calls cause is
        // already counted.
        t->setDelegate(rows_.get());
        t->setDirection(direction);
        t->setVerticalFillOrder(order);
        scene_->addChild(t);
        return t;
    }

    // Keeps the order of getVisibleCells(), so comparing with an ascending list checks the sorting
    // as well as the set of rows.
    static std::vector<int> aliveIndexes(const TableView* t) {
        std::vector<int> idx;
        for (TableViewCell* c : t->getVisibleCells()) idx.push_back(c->getIdx());
        return idx;
    }

    // Top-down rows of 100 in a 1136 view: which indexes overlap the view at offset y.
    static std::vector<int> expectedTopDown(const TableView* t, int count) {
        // Uses only the container height and offset. With 100 rows at the top, h is 10000 and y is
        // -8864: row 0 spans 1036 to 1136, row 11 spans -64 to 36 and is still in, and row 12 ends
        // at -64 and is out, which makes 12 rows.
        float h = t->getContainerSize().height;
        float y = t->getContentOffset().y;
        std::vector<int> idx;
        for (int i = 0; i < count; ++i) {
            float bottom = h - 100.f * (i + 1) + y, top = bottom + 100.f;  // in view space
            // Both comparisons are strict: a row that merely touches an edge of the view, with its
            // top at 0 or its bottom at 1136, does not count as visible.
            if (top > 0 && bottom < 1136) idx.push_back(i);
        }
        return idx;
    }

    // The centre of cell `idx` in world space.
    static Point centreOf(const TableView* t, int idx) {
        // The origin comes from the index and not from a live cell. It is in container space, so
        // the conversion takes in the current scroll offset; ask again after a scroll.
        Point o = t->cellOriginAtIndex(idx);
        Size s = t->cellSizeAtIndex(idx);
        return t->getContainer()->convertToWorldSpace(o + Point(s.width / 2, s.height / 2));
    }

    // The strong reference that keeps the data source and delegate alive during a test. The table
    // does not own them, so resetting this is how a test makes them disappear.
    RefPtr<Rows> rows_;
};

}  // namespace

// Checks recycling over a full pass through 100 rows: the live set must match the geometry at
// every stop, and the number of cells created must stay near one screenful.
TEST_F(TableViewTest, OnlyCellsInViewAreAliveAndLeavingCellsAreReused) {
    TableView* t = addTable(100);
    EXPECT_EQ(t->getContainerSize().height, 10000.f);
    EXPECT_EQ(t->getContentOffset().y, t->minContainerOffset().y) << "starts at the top";
    EXPECT_EQ(aliveIndexes(t), expectedTopDown(t, 100));
    EXPECT_EQ(t->getVisibleCells().size(), 12u);

    // Step through the whole list and back, in uneven steps.
    size_t most = 0;
    // A step of 137 is longer than a row, so the stops fall at varying positions within a row and
    // some steps bring in two rows at once. The last stop is at -96, which is why the offset 0 is
    // set separately below.
    for (float y = t->minContainerOffset().y; y <= 0; y += 137) {
        t->setContentOffset(Point(0, y));
        ASSERT_EQ(aliveIndexes(t), expectedTopDown(t, 100)) << "at y " << y;
        most = std::max(most, t->getVisibleCells().size());
    }
    t->setContentOffset(Point(0, 0));
    EXPECT_EQ(aliveIndexes(t), expectedTopDown(t, 100));
    EXPECT_EQ(aliveIndexes(t).back(), 99) << "the last row is at the bottom";
    // A view of 11.36 rows overlaps 12 or 13 of them, depending on where the edges fall.
    EXPECT_LE(most, 13u);
    EXPECT_LE(rows_->created, 14) << "cells leaving the view are handed out again";
    EXPECT_GT(rows_->reused, 80);
    // A cell that was handed out is either still visible or has been reported as recycled. A lost
    // or doubled recycle report breaks this sum.
    EXPECT_EQ(rows_->recycled + static_cast<int>(t->getVisibleCells().size()), rows_->asked);
    EXPECT_EQ(t->getContainer()->getChildrenCount(), t->getVisibleCells().size()) << "recycled cells leave the tree";
    for (TableViewCell* c : t->getVisibleCells()) EXPECT_EQ(t->cellAtIndex(c->getIdx()), c);
    EXPECT_EQ(t->cellAtIndex(0), nullptr) << "off the view";
}

TEST_F(TableViewTest, DraggingShowsExactlyTheCellsInView) {
    TableView* t = addTable(100);
    drag(Point(320, 200), Point(320, 900), 10);  // content moves up: later rows come in
    // The comparison sits inside the predicate, so it is repeated each time stepUntil asks, while
    // the content is still moving, and not just once at rest.
    ASSERT_TRUE(stepUntil([&] {
        EXPECT_EQ(aliveIndexes(t), expectedTopDown(t, 100));
        return !t->isScrolling();
    }));
    // The finger travels 700, about seven rows, so row 5 must have left at the top even if a
    // little of the movement is lost before the drag starts.
    EXPECT_GT(aliveIndexes(t).front(), 5);
    EXPECT_GT(rows_->scrolls, 0) << "the delegate hears the scrolls";
}

TEST_F(TableViewTest, FillOrderPutsCellZeroAtTheTopOrTheBottom) {
    struct Case {
        const char* name;
        TableView::VerticalFillOrder order;
        ScrollView::Direction direction;
        int count;
        Point cell0Origin;  // world, lower-left corner of cell 0
        Point cell1Origin;
    } cases[] = {
        {"top-down, long", TableView::VerticalFillOrder::TopDown, ScrollView::Direction::Vertical, 30, {0, 1036}, {0, 936}},
        {"bottom-up, long", TableView::VerticalFillOrder::BottomUp, ScrollView::Direction::Vertical, 30,
         // Starts at the top, where the last rows are; cell 0 is the lowest row of all.
         {0, 1136 - 3000}, {0, 1136 - 2900}},
        {"top-down, short", TableView::VerticalFillOrder::TopDown, ScrollView::Direction::Vertical, 3, {0, 1036}, {0, 936}},
        // Short content rests at the top; cell 2 is its top row, cell 0 its lowest.
        {"bottom-up, short", TableView::VerticalFillOrder::BottomUp, ScrollView::Direction::Vertical, 3, {0, 836}, {0, 936}},
        {"horizontal", TableView::VerticalFillOrder::TopDown, ScrollView::Direction::Horizontal, 30, {0, 0}, {100, 0}},
    };
    // The expected corners follow from the sizes. For 30 top-down rows the container is 3000 high
    // at offset -1864, so cell 0, at 2900 in the container, lands at 1036 in the world. For 3 rows
    // the offset is 836, and cell 0, at 200, lands at 1036 again.
    for (const Case& c : cases) {
        bool horizontal = c.direction == ScrollView::Direction::Horizontal;
        TableView* t = addTable(c.count, c.order, c.direction, horizontal ? Size(100, 1136) : Size(640, 100));
        EXPECT_EQ(t->isHorizontal(), horizontal) << c.name;
        Point p0 = t->getContainer()->convertToWorldSpace(t->cellOriginAtIndex(0));
        Point p1 = t->getContainer()->convertToWorldSpace(t->cellOriginAtIndex(1));
        EXPECT_EQ(p0, c.cell0Origin) << c.name << " " << p0.x << "," << p0.y;
        EXPECT_EQ(p1, c.cell1Origin) << c.name << " " << p1.x << "," << p1.y;
        // Cell 1 may be out of view: in the long bottom-up case it sits at -1764 and has no live
        // cell. The slot positions above are checked either way.
        if (TableViewCell* cell = t->cellAtIndex(1)) {
            EXPECT_EQ(cell->convertToWorldSpace(Point()), c.cell1Origin) << c.name << ": the cell sits in its slot";
            EXPECT_EQ(cell->getContentSize(), t->cellSizeAtIndex(1)) << c.name;
        }
        // The cell under a point is the one drawn there.
        Point inside = c.cell0Origin + Point(10, 10);
        int idx = t->indexAtContainerPoint(t->getContainer()->convertToNodeSpace(inside));
        EXPECT_EQ(idx, 0) << c.name;
        t->removeFromParent();
    }
}

// The delegate hears highlight when the finger lands and unhighlight when the touch ends in
// whatever way. Touched follows unhighlight, and only for a touch that stayed a tap.
TEST_F(TableViewTest, TapReportsTheCellButADragDoesNot) {
    TableView* t = addTable(100);
    tap(centreOf(t, 3));
    EXPECT_EQ(rows_->log, (std::vector<std::string>{"highlight 3", "unhighlight 3", "touched 3"}));

    rows_->log.clear();
    touches()->touchBegan(1, Point(320, 600));
    touches()->touchMoved(1, Point(322, 603));  // jitter stays a tap
    touches()->touchEnded(1, Point(322, 603));
    ASSERT_EQ(rows_->log.size(), 3u);
    // rfind with position 0 can match only at the start, so this asks whether the last entry
    // begins with "touched", whichever row it names.
    EXPECT_EQ(rows_->log.back().rfind("touched", 0), 0u);

    rows_->log.clear();
    Point start = centreOf(t, 5);
    drag(start, start + Point(0, 200), 5, 20);
    EXPECT_EQ(rows_->log, (std::vector<std::string>{"highlight 5", "unhighlight 5"}));

    rows_->log.clear();
    // The centre is worked out afresh because the drag above has moved the content.
    touches()->touchBegan(1, centreOf(t, 8));
    touches()->touchCancelled(1, centreOf(t, 8));
    EXPECT_EQ(rows_->log, (std::vector<std::string>{"highlight 8", "unhighlight 8"}));
}

TEST_F(TableViewTest, CellReportComesBeforeAButtonInsideTheCell) {
    // The table does not swallow, so a button inside a cell still gets the touch, and
    // the table, registered before anything inside its cells, reports first.
    std::vector<std::string> log;
    TableView* t = addTable(20);
    rows_->onTouched = [&log](TableView*, TableViewCell*) { log.push_back("cell touched"); };
    TableViewCell* cell = t->cellAtIndex(2);
    ASSERT_NE(cell, nullptr);
    Pad* pad = Pad::create(&log);
    cell->addChild(pad);
    ASSERT_TRUE(pad->isRunning());
    tap(pad->convertToWorldSpace(Point(50, 50)));
    EXPECT_EQ(log, (std::vector<std::string>{"cell touched", "pad ended"}));
}

// A touch callback may change or drop the table that is calling it. Each case does so from inside
// tableCellTouched, then checks what is left and that no touch stays registered.
TEST_F(TableViewTest, CallbacksMayReloadOrRemoveTheTable) {
    struct Case {
        const char* name;
        std::function<void(TableView*, Rows*)> onTouched;
        bool staysInScene;
        int cellsAfter;
    } cases[] = {
        {"reload with fewer rows",
         [](TableView* t, Rows* r) {
             r->count = 2;
             t->reloadData();
         },
         true, 2},
        {"remove the table", [](TableView* t, Rows*) { t->removeFromParent(); }, false, -1},
        {"reload then remove",
         [](TableView* t, Rows* r) {
             r->count = 0;
             t->reloadData();
             t->removeFromParent();
         },
         false, -1},
    };
    for (const Case& c : cases) {
        // A weak reference shows whether the table was really destroyed without keeping it alive;
        // the raw pointer stays in the inner scope.
        WeakRef<TableView> weak;
        {
            TableView* t = addTable(50);
            weak = t;
            // Captured as a raw pointer because the hook is stored in this same Rows: a strong
            // reference there would make the object keep itself alive. rows_ holds it until the
            // next pass.
            Rows* rows = rows_.get();
            rows_->onTouched = [&c, rows](TableView* table, TableViewCell*) { c.onTouched(table, rows); };
            tap(centreOf(t, 1));
        }
        frames(2);
        EXPECT_EQ(rows_->log.back(), "touched 1") << c.name;
        EXPECT_EQ(static_cast<bool>(weak), c.staysInScene) << c.name;
        // Reached only when the table survives. The -1 in the removing cases is therefore never
        // compared.
        if (weak) {
            EXPECT_EQ(static_cast<int>(weak->getVisibleCells().size()), c.cellsAfter) << c.name;
            EXPECT_EQ(aliveIndexes(weak.get()), (std::vector<int>{0, 1})) << c.name;
            // With two rows the content rests at the top and row 0 spans 1036 to 1136, so this
            // point hits it. The hook is still installed, so this tap reloads the table a second
            // time.
            tap(Point(320, 1100));  // the table still works
            EXPECT_EQ(rows_->log.back(), "touched 0") << c.name;
            weak->removeFromParent();
        }
        EXPECT_EQ(touches()->activeTouchCount(), 0u) << c.name;
    }
}

TEST_F(TableViewTest, DeadDelegateAndDataSourceAreNotCalled) {
    TableView* t = addTable(40);
    std::vector<TableViewCell*> before = t->getVisibleCells();
    ASSERT_FALSE(before.empty());
    // The table holds no owning reference to either role. Once this one is gone and a frame has
    // run, both getters must answer null, and touches, scrolling and a reload must cope with that.
    rows_.reset();  // the screen goes away; the table is still on the scene
    frames(1);
    EXPECT_EQ(t->getDelegate(), nullptr);
    EXPECT_EQ(t->getDataSource(), nullptr);
    tap(Point(320, 1100));
    drag(Point(320, 300), Point(320, 800), 5);
    stepUntil([&] { return !t->isScrolling(); });
    t->reloadData();
    EXPECT_EQ(t->getNumberOfCells(), 0);
    EXPECT_TRUE(t->getVisibleCells().empty());
}

TEST_F(TableViewTest, UpdateInsertAndRemoveKeepIndexesInStep) {
    TableView* t = addTable(30);
    TableViewCell* third = t->cellAtIndex(2);
    int asked = rows_->asked;
    // The old cell is recycled before the data source is asked for a new one. That order is why
    // the same object comes back as cell 2 and why asked grows by exactly one.
    t->updateCellAtIndex(2);
    EXPECT_EQ(rows_->asked, asked + 1);
    EXPECT_EQ(rows_->lastRecycled, 2) << "the old cell is reported before it goes";
    EXPECT_EQ(t->cellAtIndex(2), third) << "and handed straight back through dequeueCell";
    t->updateCellAtIndex(30);  // outside the data: nothing
    EXPECT_EQ(rows_->asked, asked + 1);

    TableViewCell* old0 = t->cellAtIndex(0);
    // The data changes first and the table is told afterwards, since it takes its row count from
    // the data source. The removal below keeps the same order.
    rows_->count = 31;
    t->insertCellAtIndex(0);
    EXPECT_EQ(t->getNumberOfCells(), 31);
    EXPECT_EQ(t->cellAtIndex(1), old0) << "cells after the new one move along";
    EXPECT_NE(t->cellAtIndex(0), nullptr);
    EXPECT_EQ(aliveIndexes(t), expectedTopDown(t, 31));

    rows_->count = 30;
    TableViewCell* moved = t->cellAtIndex(1);
    t->removeCellAtIndex(0);
    EXPECT_EQ(t->cellAtIndex(0), moved);
    EXPECT_EQ(aliveIndexes(t), expectedTopDown(t, 30));
}

TEST_F(TableViewTest, ReloadKeepsTheRowsAtTheTopInViewWithoutReportingAScroll) {
    // Ten rows are 1000 high and leave part of the view empty, so this first reload goes from
    // short content to long.
    TableView* t = addTable(10);
    EXPECT_EQ(aliveIndexes(t).front(), 0);
    rows_->count = 100;
    int scrolls = rows_->scrolls;
    t->reloadData();
    EXPECT_EQ(rows_->scrolls, scrolls) << "a reload is not a scroll";
    EXPECT_EQ(aliveIndexes(t).front(), 0) << "more data below, the top stays";
    // The offset becomes -7864, which puts row 10 at 1036 to 1136. Row 9 starts exactly at 1136
    // and is just out of view.
    t->setContentOffset(Point(0, t->minContainerOffset().y + 1000));  // rows 10.. at the top
    int top = aliveIndexes(t).front();
    EXPECT_EQ(top, 10);
    rows_->count = 200;
    t->reloadData();
    // The distance from the top is what survives, not the raw offset: with 200 rows the container
    // is 20000 high, so y has to go from -7864 to -17864 to keep row 10 on top.
    EXPECT_EQ(aliveIndexes(t).front(), top);
    rows_->count = 5;
    t->reloadData();
    EXPECT_EQ(aliveIndexes(t), (std::vector<int>{0, 1, 2, 3, 4})) << "clamped when the data shrank";
    rows_->count = 0;
    t->reloadData();
    EXPECT_TRUE(t->getVisibleCells().empty());
    // This takes a cell out of the pool, so the cells dropped by the reload must have been kept
    // and not destroyed.
    EXPECT_EQ(t->dequeueCell() != nullptr, true) << "recycled cells wait for reuse";
}

TEST_F(TableViewTest, ZoomedTableStillShowsExactlyTheCellsInView) {
    TableView* t = addTable(100);
    t->setBounceable(false);  // keeps the zoomed content against the top
    t->setMinScale(0.5f);
    t->setMaxScale(1.f);
    t->setZoomScale(0.5f);
    // Half-size rows: about 23 rows fit into the view.
    std::vector<int> alive = aliveIndexes(t);
    ASSERT_FALSE(alive.empty());
    // At half scale a row is 50 high and 1136 / 50 is 22.72, so 23 or 24 rows overlap the view,
    // depending on where the edges fall.
    EXPECT_GE(alive.size(), 23u);
    EXPECT_LE(alive.size(), 24u);
    // Consecutive indexes rule out gaps, duplicates and wrong order, which the count alone would
    // miss.
    for (int i = 1; i < static_cast<int>(alive.size()); ++i) EXPECT_EQ(alive[i], alive[0] + i);
}
