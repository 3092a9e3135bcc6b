// The multi-column table view: index mapping, cell building and spacing, the node cache,
// replacing in place, the three modes of the scroll handler, offset clamping, touches
// with direction locking, and moving to an item.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/toolkit/FCCTableViewCell.h"
#include "Classes/toolkit/FMCCCTableView.h"
#include "Classes/toolkit/FMultiColumnTableView.h"
#include "unit/engine_scroll/ScrollFixture.h"

using namespace stage;

namespace {

// Data source and delegate in one engine object, as a screen is; logs what it hears.
class Grid : public Node, public FMultiColumnTableViewDataSource, public FMultiColumnTableViewDelegate {
public:
    // A column left empty selects the interface's default cell size. The object is autoreleased,
    // so a test that goes on using it has to hold it, as the fixture does.
    static Grid* create(unsigned count, Size node, Size column = Size()) {
        auto* g = new Grid();
        g->init();
        g->count = count;
        g->node = node;
        g->column = column;
        g->autorelease();
        return g;
    }

    Size FMCDataSourceColumnSize(FMultiColumnTableView* view, unsigned c) override {
        // Calling the base version for an empty size is what lets the tests check the default cell
        // size.
        return column == Size() ? FMultiColumnTableViewDataSource::FMCDataSourceColumnSize(view, c) : column;
    }
    Size FMCDataSourceNodeSize(FMultiColumnTableView*, unsigned) override { return node; }
    Node* FMCDataSourceNodeAtIndex(FMultiColumnTableView* view, unsigned index, int& outKey) override {
        // Logged before the hole check, so asked counts the requests and not the nodes handed out.
        asked.push_back(index);
        // An item listed in holes gets no node, and outKey is left untouched.
        if (holes.count(index)) return nullptr;
        outKey = key;
        // The key given to the view is also the one looked under, so a node recycled under it can
        // come back here. Without reuse a new node is made even when spares exist.
        Node* n = reuse ? view->popNodeCache(key) : nullptr;
        if (n) ++reused;
        else n = Node::create();
        n->setAnchorPoint(anchor);
        // The tag ties the node to its item. A reused node still carries its old one, so it has to
        // be set again on this path too; note and the recycle callback compare it with the index
        // the view reports.
        n->setTag(static_cast<int>(index));
        return n;
    }
    unsigned FMCDataSourceNodeCount(FMultiColumnTableView*) override { return count; }

    void FMCDelegateScrollDataUpdate(FMultiColumnTableView*, const std::vector<unsigned>& p) override {
        // Keeps a copy of each report, so a test can follow how the list of waiting cells shrinks.
        pending.push_back(p);
    }
    void FMCDelegateDidScroll(FMultiColumnTableView*) override { ++scrolls; }
    void FMCDelegateNodeTouched(FMultiColumnTableView*, Node* n, unsigned i) override { note("touched", n, i); }
    void FMCDelegateNodeHighlight(FMultiColumnTableView*, Node* n, unsigned i) override { note("highlight", n, i); }
    void FMCDelegateNodeUnhighlight(FMultiColumnTableView*, Node* n, unsigned i) override { note("unhighlight", n, i); }
    void FMCDelegateNodeWillRecycle(FMultiColumnTableView*, Node* n, unsigned i) override {
        ++recycled;
        // A wrong index becomes a log entry of its own, which makes exact comparisons of the log
        // fail without a check in the test.
        if (n->getTag() != static_cast<int>(i)) log.push_back("recycle reported the wrong index");
    }
    void FMCDelegateMoveDone(FMultiColumnTableView*, unsigned i) override { log.push_back("moved " + std::to_string(i)); }

    // Writes what happened and the index, as in "touched 4", and adds a second entry when the
    // node's tag does not agree.
    void note(const char* what, Node* n, unsigned i) {
        log.push_back(std::string(what) + " " + std::to_string(i));
        if (n->getTag() != static_cast<int>(i)) log.push_back("node and index disagree");
    }

    unsigned count = 0;
    Size node, column;
    Point anchor;
    int key = 0;
    bool reuse = false;
    // Changing this, key or reuse has no effect on nodes already built; tests reload or update the
    // view afterwards.
    std::set<unsigned> holes;
    std::vector<unsigned> asked;
    int reused = 0, recycled = 0, scrolls = 0;
    std::vector<std::vector<unsigned>> pending;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

}  // namespace

class MultiColumnTest : public stagetest::ScrollFixture {
protected:
    // Makes a new data source and puts a view on it into the scene, at the origin unless the test
    // moves it. Without a delegate the grid still supplies nodes but hears no events.
    FMultiColumnTableView* make(unsigned count, Size node, Size view, unsigned perCell,
                                int direction = FMultiColumnTableView::kDirectionVertical, bool withDelegate = true,
                                Size column = Size()) {
        // Replacing grid lets go of the one before, so a test that calls this in a loop takes the
        // earlier view off the scene first.
        grid = Grid::create(count, node, column);
        FMultiColumnTableView* v = FMultiColumnTableView::create(grid.get(), view, perCell);
        if (withDelegate) v->setDelegate(grid.get());
        v->setDirection(direction);
        scene_->addChild(v);
        return v;
    }
    // Takes the table's own cell index, which in a vertical view counts from the bottom row up,
    // and gives null for a cell that is not built.
    static FCCTableViewCell* cell(FMultiColumnTableView* v, int idx) {
        return dynamic_cast<FCCTableViewCell*>(v->getTable()->cellAtIndex(idx));
    }
    // The bottom edge in world coordinates, where y grows upwards: a larger value is higher on the
    // screen.
    static float worldY(Node* n) { return n->getWorldBoundingBox().getMinY(); }

    // Holds the grid for the length of the test, as the view is handed a plain pointer.
    RefPtr<Grid> grid;
};

// -- Index mapping ------------------------------------------------------------------------

TEST_F(MultiColumnTest, IndexMappingRunsAgainstTheTableInAVerticalView) {
    struct Case {
        int direction;
        unsigned count, perCell;
        unsigned cells;
        unsigned item, itemCell;     // Idx2Column(item) == itemCell
        unsigned column, position, mapped;  // ColumnRow2Idx(column, position) == mapped
    };
    const int V = FMultiColumnTableView::kDirectionVertical, H = FMultiColumnTableView::kDirectionHorizontal;
    // Seven items in threes need three cells. In a vertical view item 6 is on row 6 / 3 = 2 and so
    // in cell 3 - 1 - 2 = 0. Back again, column 1 position 2 is row 1, item 1 * 3 + 2 = 5. The
    // direction Both counts like vertical, while horizontal keeps the order: item 6 is in cell 2.
    const Case cases[] = {
        {V, 7, 3, 3, 0, 2, 2, 0, 0},
        {V, 7, 3, 3, 6, 0, 0, 0, 6},
        {V, 7, 3, 3, 4, 1, 1, 2, 5},
        {FMultiColumnTableView::kDirectionBoth, 7, 3, 3, 6, 0, 2, 1, 1},
        {H, 7, 3, 3, 0, 0, 0, 0, 0},
        {H, 7, 3, 3, 6, 2, 2, 0, 6},
        {H, 9, 3, 3, 5, 1, 1, 2, 5},
        {V, 5, 0, 5, 4, 0, 4, 0, 0},  // no items per cell counts as one
        {V, 0, 3, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction) + ", " + std::to_string(c.count) + " items");
        FMultiColumnTableView* v = make(c.count, Size(100, 100), Size(600, 400), c.perCell, c.direction);
        EXPECT_EQ(v->getTotalColumn(), c.cells);
        EXPECT_EQ(v->getTable()->getNumberOfCells(), static_cast<int>(c.cells));
        // With no cells there is nothing to map, so the node lookup is the one thing checked.
        if (c.cells == 0) {
            EXPECT_EQ(v->getNode(0), nullptr);
            continue;
        }
        EXPECT_EQ(v->Idx2Column(c.item), c.itemCell);
        EXPECT_EQ(v->ColumnRow2Idx(c.column, c.position), c.mapped);
        // Takes the view off the scene before the next pass replaces its data source.
        v->removeFromParent();
    }
}

TEST_F(MultiColumnTest, SevenItemsInRowsOfThreeShowItemZeroAtTheTopAndItemSixAlone) {
    FMultiColumnTableView* v = make(7, Size(180, 100), Size(600, 1000), 3);
    ASSERT_EQ(v->getTable()->getNumberOfCells(), 3);
    // Three cells, counted from the bottom: row 0 is table cell 2 and row 2, which holds item 6
    // alone, is table cell 0. getColumn gives the number in data order, 0 and 2.
    FCCTableViewCell* top = cell(v, 2);
    FCCTableViewCell* last = cell(v, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(top->getColumn(), 0);
    EXPECT_EQ(last->getColumn(), 2);
    EXPECT_EQ(top->getNodeAt(0), v->getNode(0));
    // The last cell has as many slots as items are left over, 7 - 6 = 1, not three with two of
    // them empty.
    ASSERT_EQ(last->getSlotCount(), 1u);
    EXPECT_EQ(last->getNodeAt(0), v->getNode(6));
    EXPECT_EQ(v->getNode(6)->getTag(), 6);
    EXPECT_EQ(v->getNode(7), nullptr);
    // On screen: row 0 above row 1 above row 2, and short content rests against the top.
    EXPECT_GT(worldY(v->getNode(0)), worldY(v->getNode(3)));
    EXPECT_GT(worldY(v->getNode(3)), worldY(v->getNode(6)));
    // Three rows take 300 of the view's 1000 points, so resting at the top puts the upper edge of
    // item 0 at 1000.
    EXPECT_FLOAT_EQ(v->getNode(0)->getWorldBoundingBox().getMaxY(), 1000);
    // A cell is as wide as the view and as tall as item 0 by default.
    EXPECT_EQ(v->getTable()->cellSizeAtIndex(1), Size(600, 100));
}

// -- Cell building and spacing ------------------------------------------------------------

TEST_F(MultiColumnTest, NodesAreSpacedEvenlyAcrossTheirCellAndNeverOverlap) {
    struct Case {
        const char* name;
        int direction;
        unsigned perCell;
        Size column, node;
        Point anchor;
        std::vector<Point> positions;  // of items 0, 1, 2 in their container
    };
    const int V = FMultiColumnTableView::kDirectionVertical, H = FMultiColumnTableView::kDirectionHorizontal;
    // The gap is the width left over, shared between the nodes: (600 - 3 * 180) / 2 = 30, so they
    // start 210 apart. With 601 the 30.5 is cut to 30; three of 250 do not fit, and the gap is 0
    // rather than negative. An anchor of one half adds 90 and 50. In a horizontal cell the first
    // item is on top, at 600 - 180 = 420.
    const Case cases[] = {
        {"600 wide, three of 180", V, 3, Size(600, 100), Size(180, 100), Point(), {{0, 0}, {210, 0}, {420, 0}}},
        {"spacing truncated", V, 3, Size(601, 100), Size(180, 100), Point(), {{0, 0}, {210, 0}, {420, 0}}},
        {"too wide: nodes touch", V, 3, Size(600, 100), Size(250, 100), Point(), {{0, 0}, {250, 0}, {500, 0}}},
        {"one per cell", V, 1, Size(600, 100), Size(180, 100), Point(), {{0, 0}}},
        {"anchor corrected", V, 3, Size(600, 100), Size(180, 100), Point(0.5f, 0.5f), {{90, 50}, {300, 50}, {510, 50}}},
        {"horizontal: first at the top", H, 3, Size(100, 600), Size(100, 180), Point(), {{0, 420}, {0, 210}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old view has to leave before its data source is replaced on the next line.
        scene_->removeAllChildren();
        grid = Grid::create(30, c.node, c.column);
        grid->anchor = c.anchor;
        FMultiColumnTableView* v = FMultiColumnTableView::create(grid.get(), Size(600, 600), c.perCell);
        v->setDirection(c.direction);
        scene_->addChild(v);
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            Node* n = v->getNode(static_cast<unsigned>(i));
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->getPosition(), c.positions[i]) << "item " << i;
            // The grid sets no size on its nodes, so this one has been given by the view.
            EXPECT_EQ(n->getContentSize(), c.node);
        }
    }
}

TEST_F(MultiColumnTest, AHorizontalViewsDefaultCellIsItemZeroWideAndTheViewTall) {
    FMultiColumnTableView* v = make(6, Size(150, 90), Size(500, 300), 3, FMultiColumnTableView::kDirectionHorizontal);
    EXPECT_EQ(v->getTable()->cellSizeAtIndex(0), Size(150, 300));
    // Six items in threes make two cells of 150, so the content is 300 wide and as tall as the
    // view.
    EXPECT_EQ(v->getContainerSize(), Size(300, 300));
    // The first cell is at the left.
    EXPECT_LT(v->getNode(0)->getWorldBoundingBox().getMinX(), v->getNode(3)->getWorldBoundingBox().getMinX());
}

TEST_F(MultiColumnTest, EmptySlotsStayEmptyAndGetNodeOutsideTheBuiltCellsIsNone) {
    FMultiColumnTableView* v = make(300, Size(100, 100), Size(600, 300), 3);
    // The view has built its cells in make, so the hole takes effect through the reload.
    grid->holes = {1};
    v->reloadData();
    EXPECT_NE(v->getNode(0), nullptr);
    EXPECT_EQ(v->getNode(1), nullptr);
    EXPECT_NE(v->getNode(2), nullptr);
    // Rows 0 to 2 are in view; row 99 is not built.
    EXPECT_NE(v->getNode(8), nullptr);
    // Both lookups give null for different reasons: 299 is a valid item on a row that is not
    // built, 300 lies beyond the data.
    EXPECT_EQ(v->getNode(299), nullptr);
    EXPECT_EQ(v->getNode(300), nullptr);
}

// -- Node cache ---------------------------------------------------------------------------

TEST_F(MultiColumnTest, TheNodeCacheKeepsThirtySparesPerKeyAndDropsThe31st) {
    // 31 rows of 10 points need 310 of the 400 in view, so all the nodes exist at once.
    FMultiColumnTableView* v = make(31, Size(100, 10), Size(600, 400), 1);
    // The nodes made so far were filed under key 0; the reload builds them again under key 5.
    grid->key = 5;
    v->reloadData();
    // Weak references do not keep the nodes alive, so an expired one proves that the view has let
    // go of it.
    std::vector<WeakRef<Node>> nodes;
    for (unsigned i = 0; i < 31; ++i) {
        ASSERT_NE(v->getNode(i), nullptr) << i;
        nodes.emplace_back(v->getNode(i));
    }
    // Reuse is off, so the replacements are new nodes and the old ones pile up under key 5. Item
    // 30 comes last, finds 30 spares already there and is dropped.
    v->updateNode();  // every shown node goes to the cache, in item order
    frames(1);
    EXPECT_EQ(v->getNodeCacheCount(5), 30u);
    for (unsigned i = 0; i < 30; ++i) {
        ASSERT_NE(nodes[i].get(), nullptr) << i;
        EXPECT_EQ(nodes[i]->getParent(), nullptr);
    }
    EXPECT_TRUE(nodes[30].expired());  // off the screen and not kept

    // A node the view does not show is ignored, and so is a second push of a cached one.
    Node* stranger = Node::create();
    // The stranger has a parent but belongs to no cell, and nodes[0] is already a spare. Neither
    // push may move a node or change the count.
    scene_->addChild(stranger);
    v->pushNodeCache(stranger);
    v->pushNodeCache(nodes[0].get());
    EXPECT_EQ(stranger->getParent(), scene_);
    EXPECT_EQ(v->getNodeCacheCount(5), 30u);

    // Pops come last in, first out, and hand the node over like a new one.
    EXPECT_EQ(v->popNodeCache(5), nodes[29].get());
    EXPECT_EQ(v->getNodeCacheCount(5), 29u);
    // A key with no spares gives null, which tells the data source to make a new node.
    EXPECT_EQ(v->popNodeCache(6), nullptr);
    frames(1);
    // The popped node was not put into the scene, so it is gone after a frame, while the spare
    // next to it is still held by the cache.
    EXPECT_TRUE(nodes[29].expired());
    EXPECT_FALSE(nodes[28].expired());
}

TEST_F(MultiColumnTest, PushingAShownNodeTakesItOffTheScreenIntoItsKey) {
    FMultiColumnTableView* v = make(6, Size(100, 10), Size(600, 400), 1);
    Node* n = v->getNode(2);
    // The grid's key is 0 here, so the node must turn up under that key and come back as the same
    // object.
    v->pushNodeCache(n);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(v->getNodeCacheCount(0), 1u);
    EXPECT_EQ(v->popNodeCache(0), n);
}

TEST_F(MultiColumnTest, ASmallerCacheSizeKeepsFewerSpares) {
    FMultiColumnTableView* v = make(6, Size(100, 10), Size(600, 400), 1);
    // Set before the pushes: of the six nodes pushed, two are kept.
    v->setNodeCacheSize(2);
    for (unsigned i = 0; i < 6; ++i) v->pushNodeCache(v->getNode(i));
    EXPECT_EQ(v->getNodeCacheCount(0), 2u);
}

TEST_F(MultiColumnTest, RecycledCellsReportTheirNodesAndFillTheCacheForReuse) {
    // 90 items in threes are 30 rows, and a view of 300 points shows three of them, that is nine
    // nodes.
    FMultiColumnTableView* v = make(90, Size(200, 100), Size(600, 300), 3);
    grid->reuse = true;
    grid->key = 9;
    v->reloadData();
    // Set to zero after the reload, so the counts below belong to the scroll alone.
    grid->recycled = grid->reused = 0;
    grid->asked.clear();
    // Three rows further down: the three rows at the top leave, the next three come in.
    v->setContentOffset(v->getContentOffset() + Point(0, 300), false);
    EXPECT_EQ(grid->recycled, 9);
    // Nine reused and none left over show the order of work: the leaving rows go to the cache
    // before the incoming ones are built. The other way round, the grid would have found no
    // spares.
    EXPECT_EQ(grid->reused, 9);
    EXPECT_EQ(v->getNodeCacheCount(9), 0u);
    EXPECT_EQ(grid->asked.size(), 9u);
    EXPECT_EQ(v->getNode(0), nullptr);
    ASSERT_NE(v->getNode(9), nullptr);
    EXPECT_EQ(v->getNode(9)->getTag(), 9);
    EXPECT_TRUE(std::find(grid->log.begin(), grid->log.end(), "recycle reported the wrong index") == grid->log.end());
}

TEST_F(MultiColumnTest, WithoutADelegateRecycledNodesAreNotCached) {
    FMultiColumnTableView* v = make(90, Size(200, 100), Size(600, 300), 3, FMultiColumnTableView::kDirectionVertical,
                                    /*withDelegate=*/false);
    // Held weakly, so the check below can tell whether anything still keeps the node after its row
    // has scrolled away.
    WeakRef<Node> first(v->getNode(0));
    v->setContentOffset(v->getContentOffset() + Point(0, 300), false);
    frames(1);
    EXPECT_EQ(v->getNodeCacheCount(0), 0u);
    EXPECT_TRUE(first.expired());
}

// -- Replacing in place -------------------------------------------------------------------

TEST_F(MultiColumnTest, UpdateNodeIndexSwapsOneNodeKeepingItsPlace) {
    FMultiColumnTableView* v = make(9, Size(180, 100), Size(600, 600), 3);
    Node* old = v->getNode(4);
    ASSERT_NE(old, nullptr);
    // These values differ from what the builder gives item 4, position (210, 0) and size 180 by
    // 100, so the checks can tell a copied place from a rebuilt one.
    old->setAnchorPoint(Point(0.25f, 0.75f));
    old->setPosition(215, 33);
    old->setContentSize(Size(170, 90));
    Node* container = old->getParent();
    grid->asked.clear();

    v->updateNodeIndex(4);
    Node* fresh = v->getNode(4);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // One request and one recycled node show that the neighbours in the same cell were left alone.
    EXPECT_EQ(grid->asked, std::vector<unsigned>{4});
    EXPECT_EQ(grid->recycled, 1);
    EXPECT_EQ(fresh->getParent(), container);
    // The replacement is placed one level above its container.
    EXPECT_EQ(fresh->getLocalZOrder(), container->getLocalZOrder() + 1);
    EXPECT_EQ(fresh->getPosition(), Point(215, 33));
    EXPECT_EQ(fresh->getContentSize(), Size(170, 90));
    EXPECT_EQ(fresh->getAnchorPoint(), Point(0.25f, 0.75f));
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(v->getNodeCacheCount(0), 1u);

    // Beyond the items nothing is asked for.
    grid->asked.clear();
    // Index 9 is one past the last item.
    v->updateNodeIndex(9);
    EXPECT_TRUE(grid->asked.empty());
    // updateNode asks again for every item of the built cells.
    v->updateNode();
    EXPECT_EQ(grid->asked.size(), 9u);
}

TEST_F(MultiColumnTest, UpdateNodeIndexFillsAnEmptySlotWhereTheBuilderWouldHavePutIt) {
    FMultiColumnTableView* v = make(3, Size(180, 100), Size(600, 600), 3);
    grid->holes = {1};
    v->reloadData();
    ASSERT_EQ(v->getNode(1), nullptr);
    grid->holes.clear();
    // There is no old node whose place could be taken over, so the position comes from the spacing
    // rule: 180 + (600 - 540) / 2 = 210.
    v->updateNodeIndex(1);
    ASSERT_NE(v->getNode(1), nullptr);
    EXPECT_EQ(v->getNode(1)->getPosition(), Point(210, 0));
}

TEST_F(MultiColumnTest, UpdateNodeIndexLeavesItemsOfUnbuiltCellsAlone) {
    FMultiColumnTableView* v = make(300, Size(100, 100), Size(600, 300), 3);
    grid->asked.clear();
    v->updateNodeIndex(299);
    EXPECT_TRUE(grid->asked.empty());
    // PreloadColumn builds the cell first, then replaces its items.
    v->PreloadColumn(0);
    EXPECT_NE(v->getNode(299), nullptr);
    EXPECT_EQ(grid->asked, (std::vector<unsigned>{297, 298, 299, 297, 298, 299}));
}

// -- The scroll handler's modes -----------------------------------------------------------

TEST_F(MultiColumnTest, OutsideCacheModeCellsInViewAreMadeAtOnceAndNeverRecycled) {
    FMultiColumnTableView* v = make(40, Size(100, 100), Size(600, 450), 1);
    v->enableCacheMode(false);
    // A 450-point view at this offset covers 2930 to 3380 of the content, and cells are 100 tall,
    // hence 29 to 33.
    v->setContentOffset(Point(0, -2930), false);  // the view covers table cells 29 to 33
    for (int i = 29; i <= 33; ++i) EXPECT_NE(cell(v, i), nullptr) << i;
    EXPECT_EQ(cell(v, 28), nullptr);
    EXPECT_EQ(cell(v, 34), nullptr);
    // At the top the offset is 450 - 4000 = -3550, which covers cells 35 to 39. They were built
    // before cache mode was switched off and must still be there.
    for (int i = 35; i <= 39; ++i) EXPECT_NE(cell(v, i), nullptr) << "first view's cell " << i;
    EXPECT_EQ(grid->recycled, 0);
    EXPECT_TRUE(grid->pending.empty());
}

TEST_F(MultiColumnTest, APreloadCountRoundsTheFirstCellDown) {
    FMultiColumnTableView* v = make(40, Size(100, 100), Size(600, 450), 1);
    v->enableCacheMode(false);
    // The first cell in view, 29, goes down to the nearest multiple of 4, so 28 is built as well
    // and 27 is not.
    v->setPreloadColumnCount(4);
    v->setContentOffset(Point(0, -2930), false);
    for (int i = 28; i <= 33; ++i) EXPECT_NE(cell(v, i), nullptr) << i;
    EXPECT_EQ(cell(v, 27), nullptr);
    // A negative count is stored as 0.
    v->setPreloadColumnCount(-3);
    EXPECT_EQ(v->getTable()->getPreloadColumnCount(), 0);
}

TEST_F(MultiColumnTest, ScheduledPreloadMakesOneCellPerTickLastIndexFirst) {
    FMultiColumnTableView* v = make(40, Size(100, 100), Size(600, 450), 1);
    v->enableCacheMode(false);
    v->setScheduleUpdate(true);
    v->reloadData();
    ASSERT_EQ(grid->pending.size(), 1u);
    EXPECT_EQ(grid->pending[0], (std::vector<unsigned>{35, 36, 37, 38, 39}));
    // The first preload has to run out, because a scroll made while cells are pending is put off,
    // as the next test shows.
    ASSERT_TRUE(stepUntil([&] { return v->getTable()->getPendingColumns().empty(); }, 20));
    grid->pending.clear();
    // The first preload has recycled nodes too, so the five cells below are counted from here.
    const int recycledBefore = grid->recycled;

    v->setContentOffset(Point(0, -2930), false);
    const std::vector<unsigned> five{29, 30, 31, 32, 33};
    ASSERT_EQ(grid->pending.size(), 1u);
    EXPECT_EQ(grid->pending[0], five);
    for (int i = 29; i <= 33; ++i) EXPECT_EQ(cell(v, i), nullptr) << "nothing before the first tick";
    for (std::size_t made = 1; made <= 5; ++made) {
        frames(1);
        SCOPED_TRACE("tick " + std::to_string(made));
        // After one tick cell 33 exists and 29 to 32 are left; after five the list is empty.
        std::vector<unsigned> left(five.begin(), five.end() - static_cast<long>(made));
        // One report when the scroll sets up the list and one more for each tick so far.
        ASSERT_EQ(grid->pending.size(), made + 1);
        EXPECT_EQ(grid->pending.back(), left);
        for (int i = 29; i <= 33; ++i) {
            bool shouldExist = i > 33 - static_cast<int>(made);
            EXPECT_EQ(cell(v, i) != nullptr, shouldExist) << "cell " << i;
        }
    }
    // Three idle frames must add no report: it stays at 1 + 5 = 6.
    frames(3);
    EXPECT_EQ(grid->pending.size(), 6u);
    // PreloadColumn replaces the items of the cells it made once more.
    EXPECT_EQ(grid->recycled, recycledBefore + 5);
}

TEST_F(MultiColumnTest, ScrollsDuringAPreloadWaitAndAreCaughtUpAfterIt) {
    FMultiColumnTableView* v = make(40, Size(100, 100), Size(600, 450), 1);
    v->enableCacheMode(false);
    v->setScheduleUpdate(true);
    v->reloadData();
    ASSERT_FALSE(v->getTable()->getPendingColumns().empty());
    // Taken while 35 to 39 are still waiting; the scroll that follows must not add a report or
    // replace that list.
    int reports = static_cast<int>(grid->pending.size());
    v->setContentOffset(Point(0, -1030), false);  // cells 10 to 14, while 35 to 39 are pending
    EXPECT_EQ(static_cast<int>(grid->pending.size()), reports);
    EXPECT_EQ(cell(v, 12), nullptr);
    // Five pending cells and then the five of the new position need at least ten ticks at one cell
    // each; 40 leaves room.
    ASSERT_TRUE(stepUntil(
        [&] { return cell(v, 10) && cell(v, 14) && v->getTable()->getPendingColumns().empty(); }, 40));
    EXPECT_NE(cell(v, 39), nullptr);
}

// -- Offset clamping ----------------------------------------------------------------------

TEST_F(MultiColumnTest, TheOffsetNeverRestsBeyondTheContent) {
    // The scene is emptied for each case and a fresh view made, so no offset carries over.
    struct Case {
        const char* name;
        int direction;
        unsigned count;
        Point set, expected;
    };
    // The lowest offset is the view minus the content: 400 - 2000 = -1600. With two cells it is
    // 400 - 200 = 200, above the upper limit of 0, and then the lowest offset wins so that short
    // content stays at the top.
    const int V = FMultiColumnTableView::kDirectionVertical, H = FMultiColumnTableView::kDirectionHorizontal;
    // 100-point cells in a 400-point view; 20 cells: offsets run from -1600 to 0.
    const Case cases[] = {
        {"vertical above the maximum", V, 20, Point(0, 250), Point(0, 0)},
        {"vertical below the minimum", V, 20, Point(0, -1900), Point(0, -1600)},
        {"vertical inside", V, 20, Point(0, -700), Point(0, -700)},
        {"vertical short content rests at the minimum", V, 2, Point(0, -50), Point(0, 200)},
        {"horizontal beyond the start", H, 20, Point(120, 0), Point(0, 0)},
        {"horizontal beyond the end", H, 20, Point(-1700, 0), Point(-1600, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        FMultiColumnTableView* v = make(c.count, Size(100, 100), Size(400, 400), 1, c.direction);
        // Building the view may already have reported scrolls, so the check is for more than this
        // number.
        int scrolls = grid->scrolls;
        v->setContentOffset(c.set, false);
        EXPECT_EQ(v->getContentOffset(), c.expected);
        EXPECT_GT(grid->scrolls, scrolls);
    }
}

TEST_F(MultiColumnTest, ADragBeyondTheTopStopsAtTheEdge) {
    FMultiColumnTableView* v = make(60, Size(200, 100), Size(600, 400), 3);
    Point top = v->getContentOffset();
    drag(Point(300, 100), Point(300, 20), 8, 5);  // pulls the content down, past its top
    // Time for a glide or a bounce to end; the offset must then be exactly the one from before the
    // drag.
    frames(30);
    EXPECT_EQ(v->getContentOffset(), top);
    EXPECT_NE(v->getNode(0), nullptr);
}

// -- Touches ------------------------------------------------------------------------------

TEST_F(MultiColumnTest, ATapReportsHighlightUnhighlightAndTouchedForTheNodeUnderIt) {
    FMultiColumnTableView* v = make(9, Size(180, 100), Size(600, 300), 3);
    // The view now covers world y 100 to 400. Item 4 starts at 210 in its row, so at 230 on
    // screen, and item 3 ends at 200: a tap at x 215 falls between them.
    v->setPosition(20, 100);
    // Row 1 (items 3 to 5) is the middle row: world y 200 to 300; item 4 is x 230 to 410.
    tap(Point(300, 250));
    EXPECT_EQ(grid->log, (Strings{"highlight 4", "unhighlight 4", "touched 4"}));
    grid->log.clear();
    tap(Point(215, 250));  // in the gap between items 3 and 4
    EXPECT_TRUE(grid->log.empty());
    tap(Point(300, 450));  // above the table
    EXPECT_TRUE(grid->log.empty());
}

TEST_F(MultiColumnTest, ADragUnhighlightsAndIsNoTap) {
    make(90, Size(180, 100), Size(600, 300), 3);
    // Rows 0 to 2 are in view and y 50 is in the lowest of them, so the finger is on item 6.
    touches()->touchBegan(1, Point(100, 50));
    frames(1);
    touches()->touchMoved(1, Point(100, 56));
    EXPECT_EQ(grid->log, Strings{"highlight 6"}) << "a short move is still a tap";
    // 30 points from the start counts as a drag where 6 did not. The highlight ends at this move,
    // not at the release, and the release adds nothing.
    touches()->touchMoved(1, Point(100, 80));
    EXPECT_EQ(grid->log, (Strings{"highlight 6", "unhighlight 6"})) << "ended as soon as it drags";
    frames(5);
    touches()->touchEnded(1, Point(100, 80));
    EXPECT_EQ(grid->log, (Strings{"highlight 6", "unhighlight 6"}));
}

TEST_F(MultiColumnTest, ATouchReleasedOutsideTheTableEndsTheHighlightWithoutATap) {
    make(9, Size(180, 100), Size(600, 300), 3);
    // Item 0 reaches the table's top edge at y 300; the finger moves less than a drag.
    touches()->touchBegan(1, Point(100, 296));
    frames(1);
    // Eight points are too few for a drag, but they cross the table's edge at 300, so being
    // outside is what denies the tap. The second try stops at 299, still inside, and is a tap.
    touches()->touchMoved(1, Point(100, 304));
    touches()->touchEnded(1, Point(100, 304));
    EXPECT_EQ(grid->log, (Strings{"highlight 0", "unhighlight 0"}));
    grid->log.clear();
    touches()->touchBegan(1, Point(100, 296));
    frames(1);
    touches()->touchMoved(1, Point(100, 299));
    touches()->touchEnded(1, Point(100, 299));
    EXPECT_EQ(grid->log, (Strings{"highlight 0", "unhighlight 0", "touched 0"}));
}

TEST_F(MultiColumnTest, TheMoveLockLetsOnlyStepsAlongTheDirectionScroll) {
    struct Case {
        const char* name;
        bool lock;
        int direction;
        Point step;  // each of 8 steps
        bool scrolls;
    };
    const int V = FMultiColumnTableView::kDirectionVertical, H = FMultiColumnTableView::kDirectionHorizontal;
    // Locked, a step of (12, 8) goes more across than along a vertical view and is dropped, while
    // (8, 12) passes; a horizontal view judges the other way round. Locked in the direction Both,
    // even a step that is nearly all vertical does not scroll.
    const Case cases[] = {
        {"vertical, mostly across, unlocked", false, V, Point(12, 8), true},
        {"vertical, mostly across, locked", true, V, Point(12, 8), false},
        {"vertical, mostly along, locked", true, V, Point(8, 12), true},
        {"horizontal, mostly along, locked", true, H, Point(-12, 8), true},
        {"horizontal, mostly across, locked", true, H, Point(-8, 12), false},
        {"both, locked", true, FMultiColumnTableView::kDirectionBoth, Point(2, 12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        FMultiColumnTableView* v = make(300, Size(100, 100), Size(500, 500), 3, c.direction);
        v->setFixTouchMoveMode(c.lock);
        // Room both ways along the layout axis.
        v->setContentOffset(c.direction == H ? Point(-600, 0) : Point(0, -600), false);
        Point before = v->getContentOffset();
        grid->log.clear();
        Point at(250, 250);
        touches()->touchBegan(1, at);
        frames(1);
        for (int i = 0; i < 8; ++i) {
            at += c.step;
            touches()->touchMoved(1, at);
            frames(1);
        }
        frames(5);
        touches()->touchEnded(1, at);
        // Compares for a change rather than a distance, since the expected value is just whether
        // the view scrolled.
        EXPECT_EQ(v->getContentOffset() != before, c.scrolls) << v->getContentOffset().x << "," << v->getContentOffset().y;
        // Locked or not, a finger that travelled is no tap.
        EXPECT_EQ(std::count_if(grid->log.begin(), grid->log.end(),
                                [](const std::string& s) { return s.rfind("touched", 0) == 0; }),
                  0);
    }
}

TEST_F(MultiColumnTest, AHandlerThatRemovesTheViewOnATapIsSafe) {
    FMultiColumnTableView* v = make(9, Size(180, 100), Size(600, 300), 3);
    WeakRef<FMultiColumnTableView> weak(v);
    // Overrides one callback and leaves the rest to the interface. Removing the view from inside
    // its own touch handling means it has to stay alive until that handling has returned.
    struct Remover : FMultiColumnTableViewDelegate {
        void FMCDelegateNodeTouched(FMultiColumnTableView* view, Node*, unsigned) override { view->removeFromParent(); }
    } remover;
    v->setDelegate(&remover);
    tap(Point(100, 250));
    frames(2);
    // Surviving the callback must not turn into a leak: two frames later nothing may hold the
    // view.
    EXPECT_TRUE(weak.expired());
}

// -- Moving to an item --------------------------------------------------------------------

TEST_F(MultiColumnTest, MoveToIndexScrollsTheLeastWayAndASecondMoveWaitsForTheFirst) {
    // 30 rows of 100 in a 300-point view: at the top the offset is -2700.
    FMultiColumnTableView* v = make(90, Size(200, 100), Size(600, 300), 3);
    ASSERT_EQ(v->getContentOffset(), Point(0, -2700));

    // Item 40 is on row 13 (table cell 16), below the view: it comes up to the bottom edge.
    Point target = v->moveToIndex(40, true);
    EXPECT_EQ(target, Point(0, -1600));
    EXPECT_TRUE(v->isMoving());
    // A refused call returns the present offset, wherever the running move has got to, and neither
    // redirects nor stops that move.
    EXPECT_EQ(v->moveToIndex(0, true), v->getContentOffset()) << "refused while the first runs";
    ASSERT_TRUE(stepUntil([&] { return !v->isMoving(); }, 120));
    EXPECT_EQ(v->getContentOffset(), Point(0, -1600));
    EXPECT_EQ(grid->log, Strings{"moved 40"});
    ASSERT_NE(v->getNode(40), nullptr);
    EXPECT_FLOAT_EQ(v->getNode(40)->getWorldBoundingBox().getMinY(), 0);

    // Item 0, above the view, goes to the top edge; the refused call left no trace.
    EXPECT_EQ(v->moveToIndex(0, false), Point(0, -2700));
    EXPECT_EQ(v->getContentOffset(), Point(0, -2700));
    // A move without animation also counts as running until a later step, and another one is
    // refused until then; hence the wait.
    ASSERT_TRUE(stepUntil([&] { return !v->isMoving(); }, 10));
    EXPECT_EQ(grid->log, (Strings{"moved 40", "moved 0"}));

    // An item in view stays where it is; an item beyond the data moves nothing.
    EXPECT_EQ(v->moveToIndex(4, true), Point(0, -2700));
    ASSERT_TRUE(stepUntil([&] { return !v->isMoving(); }, 10));
    EXPECT_EQ(grid->log.back(), "moved 4");
    // Index 90 is one past the last item: the present offset comes back and no move is started.
    EXPECT_EQ(v->moveToIndex(90, true), Point(0, -2700));
    EXPECT_FALSE(v->isMoving());
}

TEST_F(MultiColumnTest, MoveToIndexInAHorizontalViewBringsTheColumnIn) {
    FMultiColumnTableView* v = make(60, Size(100, 100), Size(400, 300), 3, FMultiColumnTableView::kDirectionHorizontal);
    // Column 10 ends at 1100, and 400 - 1100 = -700 puts that edge at the right of the view.
    EXPECT_EQ(v->moveToIndex(30, false), Point(-700, 0));  // column 10 at the right edge
    // Asked again before a step has finished the first move, so this is the refused case; the
    // result is the same number for another reason.
    EXPECT_EQ(v->moveToIndex(30, false), Point(-700, 0));  // refused: still the same offset
    ASSERT_TRUE(stepUntil([&] { return !v->isMoving(); }, 10));
    // The view now shows 700 to 1100, so column 1 lies to its left and comes in at its own start,
    // 100.
    EXPECT_EQ(v->moveToIndex(3, false), Point(-100, 0));  // column 1 at the left edge
}

TEST_F(MultiColumnTest, AFingerThatTakesOverEndsTheMoveWithoutArrival) {
    FMultiColumnTableView* v = make(90, Size(200, 100), Size(600, 300), 3);
    v->moveToIndex(80, true);
    // One frame lets the long move get under way, so the finger meets it part of the way.
    frames(1);
    touches()->touchBegan(1, Point(300, 150));
    frames(3);
    touches()->touchEnded(1, Point(300, 150));
    ASSERT_TRUE(stepUntil([&] { return !v->isMoving(); }, 120));
    // The move has ended without reaching its item, so the delegate must not hear of an arrival.
    EXPECT_EQ(std::count(grid->log.begin(), grid->log.end(), "moved 80"), 0);
    EXPECT_EQ(v->moveToIndex(0, false), Point(0, -2700));
    EXPECT_TRUE(v->isMoving()) << "a new move is accepted";
}
