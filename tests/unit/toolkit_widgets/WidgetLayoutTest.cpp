// The three widget kinds built from a layout file, with their attributes, placement and
// hidden cell templates.

#include <string>

#include "Classes/toolkit/FBaseScene.h"
#include "Classes/toolkit/FMCCCTableView.h"
#include "Classes/toolkit/FMultiColumnTableView.h"
#include "Classes/toolkit/FScissorFrame.h"
#include "Classes/toolkit/FTinyCoverFlow.h"
#include "engine/nodes/ColorLayer.h"
#include "unit/engine_visuals/VisualsFixture.h"

using namespace stage;

namespace {

// Feeds the layout text to the loader straight from memory, so the tests need no layout file on
// disk. The caller gets an autoreleased object and must give it a parent that keeps it, as SetUp
// does with scene->addChild.
class LayoutScene : public FBaseScene {
public:
    static LayoutScene* create(const std::string& xml) {
        auto* s = new LayoutScene();
        s->init();
        s->LoadFromBuffer(xml.data(), xml.size());
        s->autorelease();
        return s;
    }
};

// Colours are written alpha first and red last: 0xFF00FF00 is opaque green and 0x80FF0000 is
// half-transparent blue. ColumnCount is 3, 0, -2 or left out, and Direction appears in right and
// wrong case, so one document covers both normal values and fallbacks. Children of the grid and
// the cover flow become hidden templates, while the child of a scissor frame stays an ordinary
// visible node.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<Scene><Layer>
  <grid Type="FMultiColumnTableView" PosX="10" PosY="20" Width="600" Height="400" ColumnCount="3" zOrder="2"
        FillOrder="BottomUp">
    <tile Type="Sprite" Image="box.png" PosX="5" PosY="5"/>
    <shade Type="ColorLayer" Color="0xFF00FF00" Width="10" Height="10"/>
  </grid>
  <strip Type="FMultiColumnTableView" Width="300" Height="200" ColumnCount="0" Direction="Horizontal"/>
  <lower Type="FMultiColumnTableView" Width="300" Height="200" ColumnCount="-2" Direction="horizontal"/>
  <stack Type="FMultiColumnTableView" Width="300" Height="200" Direction="None"/>
  <covers Type="FTinyCoverFlow" PosX="0" PosY="500" Width="640" Height="300" Visible="False" Tag="4">
    <poster Type="Sprite" Image="box.png" PosX="5"/>
  </covers>
  <frame Type="FScissorFrame" PosX="50" PosY="50" Width="200" Height="100" Color="0x80FF0000">
    <inside Type="ColorLayer" Color="0xFF0000FF" Width="400" Height="10"/>
  </frame>
  <plain Type="FScissorFrame" Width="20" Height="10"/>
</Layer></Scene>)";

// Nine tiles of 180 x 100, three to a row.
class Tiles : public FMultiColumnTableViewDataSource {
public:
    // With three tiles to a row, the 600 wide grid gives each a 200 wide slot, so a 180 wide tile
    // has 10 to spare on either side.
    Size FMCDataSourceNodeSize(FMultiColumnTableView*, unsigned) override { return Size(180, 100); }
    Node* FMCDataSourceNodeAtIndex(FMultiColumnTableView*, unsigned, int&) override { return Node::create(); }
    unsigned FMCDataSourceNodeCount(FMultiColumnTableView*) override { return 9; }
};

}  // namespace

// Builds the whole layout afresh for each test, so a test may change a widget without affecting
// the next one.
class WidgetLayoutTest : public visualstest::VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        // Comes before the layout is built, because the tile and poster elements name box.png as
        // their image.
        picture("box.png", 40, 20);
        layout = LayoutScene::create(kLayout);
        scene->addChild(layout);
        layout->InitFBase(false);
    }
    // A template keeps its widget as parent but is hidden and parked a million units away,
    // whatever PosX and PosY the layout gave it: tile asks for (5, 5) and still ends up there. A
    // null node ends only this helper, not the test that called it.
    static void expectTemplate(Node* node, Node* parent) {
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->isVisible());
        EXPECT_EQ(node->getPosition(), Point(1000000, 1000000));
        EXPECT_EQ(node->getParent(), parent);
    }

    // Not owned here; the scene keeps it alive once SetUp has added it.
    LayoutScene* layout = nullptr;
};

// Before a scene supplies data the grid has attributes but no cells, and a placeholder data source
// stands in so that size queries still get an answer.
TEST_F(WidgetLayoutTest, MultiColumnTablesReadTheirAttributesAndStartEmpty) {
    auto* grid = dynamic_cast<FMultiColumnTableView*>(layout->getNode("grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getNodesPerColumn(), 3u);
    EXPECT_EQ(grid->getDirection(), FMultiColumnTableView::kDirectionVertical);
    EXPECT_EQ(grid->getTable()->getDirection(), ScrollView::Direction::Vertical);
    EXPECT_EQ(grid->getPosition(), Point(10, 20));
    EXPECT_EQ(grid->getViewSize(), Size(600, 400));
    EXPECT_EQ(grid->getLocalZOrder(), 2);
    EXPECT_EQ(grid->getTotalColumn(), 0u);
    EXPECT_EQ(grid->getTable()->getNumberOfCells(), 0);
    // The placeholder keeps the default cell size: the view's width, item 0's height (0).
    ASSERT_NE(grid->getDataSource(), nullptr);
    EXPECT_EQ(grid->getDataSource()->FMCDataSourceColumnSize(grid, 0), Size(600, 0));
    expectTemplate(layout->getNode("tile"), grid);
    expectTemplate(layout->getNode("shade"), grid);

    struct Case {
        const char* name;
        // Expected to be 1 in each case: ColumnCount is 0 for strip, -2 for lower and absent for
        // stack, and none of these is a usable count.
        unsigned perCell;
        int direction;
    };
    const Case cases[] = {
        {"strip", 1, FMultiColumnTableView::kDirectionHorizontal},
        {"lower", 1, FMultiColumnTableView::kDirectionVertical},  // values are case-sensitive
        {"stack", 1, FMultiColumnTableView::kDirectionNone},
    };
    for (const Case& c : cases) {
        // Puts the element name into a failure message, since the checks below are shared by the
        // three cases.
        SCOPED_TRACE(c.name);
        auto* view = dynamic_cast<FMultiColumnTableView*>(layout->getNode(c.name));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getNodesPerColumn(), c.perCell);
        EXPECT_EQ(view->getDirection(), c.direction);
        // None of the three elements has PosX or PosY, so both coordinates fall back to 0.
        EXPECT_EQ(view->getPosition(), Point(0, 0));
    }
}

TEST_F(WidgetLayoutTest, ASceneGivesTheGridItsDataAndTheTemplatesStayHidden) {
    auto* grid = dynamic_cast<FMultiColumnTableView*>(layout->getNode("grid"));
    ASSERT_NE(grid, nullptr);
    // Lives on the stack while the grid lives on in the fixture, so the grid has to be detached
    // from it before the test returns.
    Tiles tiles;
    grid->setDataSource(&tiles, true);
    // Nine tiles at three to a row make three rows, and that row count is what getTotalColumn
    // reports for a vertical grid.
    EXPECT_EQ(grid->getTotalColumn(), 3u);
    ASSERT_NE(grid->getNode(8), nullptr);
    // Tile 1 sits in the second 200 wide slot and is centred there: 200 + (200 - 180) / 2 = 210.
    EXPECT_EQ(grid->getNode(1)->getPosition(), Point(210, 0));
    expectTemplate(layout->getNode("tile"), grid);
    // Drops the pointer to the local data source and also shows that a grid without data goes back
    // to zero cells.
    grid->setDataSource(nullptr, true);
    EXPECT_EQ(grid->getTable()->getNumberOfCells(), 0);
}

TEST_F(WidgetLayoutTest, TheCoverFlowIsPlacedByItsBoxAndWaitsForItsDataSource) {
    auto* covers = dynamic_cast<FTinyCoverFlow*>(layout->getNode("covers"));
    ASSERT_NE(covers, nullptr);
    EXPECT_EQ(covers->getBoundingBox(), Rect(0, 500, 640, 300));
    // The focus is the middle of the view in its own space, 640 / 2 and 300 / 2; the 500 of PosY
    // does not enter into it.
    EXPECT_EQ(covers->getPosFocus(), Point(320, 150));
    EXPECT_FALSE(covers->isVisible());
    EXPECT_EQ(covers->getTag(), 4);
    EXPECT_EQ(covers->getDataSource(), nullptr);
    EXPECT_EQ(covers->getNodeCount(), 0u);
    expectTemplate(layout->getNode("poster"), covers);
    // Filled in by getClipRect, whose return value says whether there is a rectangle to clip to.
    // The result equals the bounding box even though this view is hidden.
    Rect clip;
    ASSERT_TRUE(covers->getClipRect(clip));
    EXPECT_EQ(clip, Rect(0, 500, 640, 300));
}

TEST_F(WidgetLayoutTest, ScissorFramesTakeTheirColourAndBoxAndShowTheirChildren) {
    auto* frame = dynamic_cast<FScissorFrame*>(layout->getNode("frame"));
    ASSERT_NE(frame, nullptr);
    // 0x80FF0000 read from the low byte up: red 0x00, green 0x00, blue 0xFF, alpha 0x80.
    EXPECT_EQ(frame->getFillColor(), Color4B(0, 0, 255, 0x80));
    EXPECT_EQ(frame->getBoundingBox(), Rect(50, 50, 200, 100));
    Rect clip;
    ASSERT_TRUE(frame->getClipRect(clip));
    EXPECT_EQ(clip, Rect(50, 50, 200, 100));
    Node* inside = layout->getNode("inside");
    ASSERT_NE(inside, nullptr);
    // Unlike a template, this child is shown in place, although at 400 it is twice as wide as the
    // frame around it.
    EXPECT_TRUE(inside->isVisible());
    EXPECT_EQ(inside->getParent(), frame);

    auto* plain = dynamic_cast<FScissorFrame*>(layout->getNode("plain"));
    ASSERT_NE(plain, nullptr);
    // Without a Color attribute all four components are 0, so the fill is fully transparent.
    EXPECT_EQ(plain->getFillColor(), Color4B(0, 0, 0, 0));
}
