// The poster grid: the row count, the touched column, the tiles of a row, a reused cell
// that must not keep the row it came from, and a picture's arrival rebuilding its row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/net/CallbackValue.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "Classes/screens/shared/TilePress.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "engine/base/RefPtr.h"
#include <map>

namespace {

TEST(PosterGridGeometry, RowsForTheTilesPlusOneMore) {
    const struct {
        int tiles, rows;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {6, 3}, {7, 4}, {12, 5}, {24, 9}, {-3, 1}};
    for (const auto& c : cases) EXPECT_EQ(PosterGrid::rowCount(c.tiles), c.rows) << c.tiles;
}

TEST(PosterGridGeometry, TouchedColumnFromThePointAndTheBottomBar) {
    const float w = 640, bar = 120;
    const struct {
        float x, y;
        int column;
    } cases[] = {
        {300, 119.5f, -1},  // on the bottom bar, whatever the column
        {10, 0, -1},       {1, 500, 0},     {213, 500, 0},
        {214, 500, 1},     {426, 500, 1},   {427, 500, 2},
        {639, 500, 2},     {0, 500, 2},     // neither above 0 nor inside: the last column
        {640.f / 3, 500, 2},                // on a border: the last column too
        {100, 120, 0},                      // the bar's own height is above it
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosterGrid::columnAt(stage::Point(c.x, c.y), w, bar), c.column) << c.x << "," << c.y;
    EXPECT_EQ(PosterGrid::itemIndex(1, 1), 4);
    EXPECT_EQ(PosterGrid::tileGap(640), 4);
    EXPECT_EQ(PosterGrid::tileGap(750), 31);
}

TEST(PosterGridGeometry, ACaptionTooLongForTheBarKeepsOneLine) {
    EXPECT_EQ(PosterGrid::fitCaption("鋼鐵黎明"), "鋼鐵黎明");
    EXPECT_EQ(PosterGrid::fitCaption("星光演唱會 2023"), "星光演唱會 2023");
    EXPECT_EQ(PosterGrid::fitCaption("環島單車日記 精華版"), "環島單車日記 精\u2026");
    EXPECT_EQ(PosterGrid::fitCaption("天后巡迴演唱會 台北站"), "天后巡迴演唱會\u2026");
    EXPECT_EQ(PosterGrid::fitCaption(""), "");
}

// A table of posters named "v0".."v(n-1)" with image codes left empty, so that nothing
// is downloaded; each build of a row is counted.
class Source : public stage::TableViewDataSource {
public:
    Source(const PosterGrid& grid, int count) : grid_(grid), count_(count) {}
    stage::Size cellSizeForTable(stage::TableView*) override { return grid_.cellSize(); }
    int numberOfCellsInTableView(stage::TableView*) override { return PosterGrid::rowCount(count_); }
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int row) override {
        ++builds_[row];
        return grid_.cellAtRow(
            table, row,
            [this](int i, PosterGrid::Poster& poster) {
                if (i >= count_) return false;
                poster.caption = "v" + std::to_string(i);
                return true;
            },
            {});
    }
    void setCount(int count) { count_ = count; }
    std::map<int, int> builds_;

private:
    const PosterGrid& grid_;
    int count_;
};

class PosterGridCells : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director* director = stage::Director::getInstance();
        director->reset();
        auto* view = stage::GLView::getInstance();
        view->setFrameSize(640, 1136);
        view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        auto& files = stage::FileUtils::getInstance();
        saved_ = files.getSearchPaths();
        const char* source = std::getenv("VEXO_SOURCE_DIR");
        files.setSearchPaths({std::string(source ? source : ".") + "/Resources/Vexo640x1136"});
    }
    void TearDown() override {
        stage::TextureCache::getInstance().removeAllTextures();
        stage::FileUtils::getInstance().setSearchPaths(saved_);
        stage::Director::getInstance()->reset();
    }

    // The captions of row `row` as shown: "" for an empty caption, "-" for a hidden tile.
    static std::vector<std::string> shownRow(const PosterGrid& grid, stage::TableView* table, int row) {
        std::vector<std::string> out;
        stage::TableViewCell* cell = table->cellAtIndex(row);
        for (int k = 0; k < PosterGrid::kColumns; ++k) {
            stage::Sprite* tile = PosterGrid::tileAt(cell, k);
            stage::Label* caption = grid.captionAt(cell, k);
            if (!tile || !caption) {
                out.push_back("?");
                continue;
            }
            out.push_back(tile->isVisible() && caption->isVisible() ? caption->getString() : "-");
        }
        return out;
    }

    std::vector<std::string> saved_;
};

using Row = std::vector<std::string>;

TEST_F(PosterGridCells, FourPostersGiveThreeRowsWithPlaceholdersAfterTheList) {
    PosterGrid grid;
    Source source(grid, 4);
    stage::RefPtr<stage::TableView> table(PosterGrid::createTable(&source, nullptr, stage::Size(640, 1136)));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->getNumberOfCells(), 3);
    EXPECT_EQ(shownRow(grid, table.get(), 0), (Row{"v0", "v1", "v2"}));
    // Tiles beyond the list are hidden, the spare row's too.
    EXPECT_EQ(shownRow(grid, table.get(), 1), (Row{"v3", "-", "-"}));
    EXPECT_EQ(shownRow(grid, table.get(), 2), (Row{"-", "-", "-"}));

    // Tile geometry: 208 x 312 placeholders, centred in their columns, captions on a bar.
    stage::TableViewCell* cell = table->cellAtIndex(0);
    const float centres[] = {108, 320, 532};
    for (int k = 0; k < 3; ++k) {
        stage::Sprite* tile = PosterGrid::tileAt(cell, k);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->getTag(), k + 1);
        EXPECT_EQ(tile->getFileName(), "watermark.png");
        EXPECT_FLOAT_EQ(tile->getContentSize().width, 208);
        EXPECT_FLOAT_EQ(tile->getContentSize().height, 312);
        EXPECT_FLOAT_EQ(tile->getPositionX(), centres[k]);
        EXPECT_FLOAT_EQ(tile->getPositionY(), 156);
        stage::Label* caption = grid.captionAt(cell, k);
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->getTag(), 10 * (k + 1) + 1);
        EXPECT_EQ(caption->getFontName(), "Tahoma");
        EXPECT_FLOAT_EQ(caption->getFontSize(), 24);
        EXPECT_FLOAT_EQ(caption->getPositionX(), 104);
        EXPECT_FLOAT_EQ(caption->getPositionY(), 21);
    }
}

TEST_F(PosterGridCells, HiddenTilesBeyondTheListAndCaptionTagsOfTheRecords) {
    PosterGrid::Options options;
    options.captionTagUnit = 3;
    int decorated = 0;
    options.decorateTile = [&](stage::Sprite* tile, int column) {
        ++decorated;
        EXPECT_EQ(tile->getTag(), column + 1);
    };
    PosterGrid grid(options);
    Source source(grid, 7);
    stage::RefPtr<stage::TableView> table(PosterGrid::createTable(&source, nullptr, stage::Size(640, 1136)));
    ASSERT_EQ(table->getNumberOfCells(), 4);
    EXPECT_EQ(shownRow(grid, table.get(), 2), (Row{"v6", "-", "-"}));
    EXPECT_EQ(shownRow(grid, table.get(), 3), (Row{"-", "-", "-"}));
    EXPECT_EQ(grid.captionAt(table->cellAtIndex(0), 2)->getTag(), 33);
    // Every tile of every new cell, once.
    EXPECT_EQ(decorated, 3 * 4);
}

TEST_F(PosterGridCells, AReusedCellNeverKeepsTheRowItCameFrom) {
    PosterGrid grid;
    // One row in view: every other row is built in a reused cell.
    Source source(grid, 5);
    stage::RefPtr<stage::TableView> table(PosterGrid::createTable(&source, nullptr, stage::Size(640, 316)));
    stage::TableViewCell* first = table->cellAtIndex(0);
    ASSERT_TRUE(first);
    // A row that was on a downloaded poster goes back to the placeholder.
    PosterGrid::tileAt(first, 0)->initWithFile("Play Button.png");
    table->setContentOffset(stage::Point(0, table->minContainerOffset().y + 316), false);
    ASSERT_EQ(table->cellAtIndex(1), first) << "the cell was not reused";
    EXPECT_EQ(shownRow(grid, table.get(), 1), (Row{"v3", "v4", "-"}));
    EXPECT_EQ(PosterGrid::tileAt(first, 0)->getFileName(), "watermark.png");
    // Back up: a tile hidden in the short row shows again in a full one.
    table->setContentOffset(stage::Point(0, table->minContainerOffset().y), false);
    ASSERT_EQ(table->cellAtIndex(0), first);
    EXPECT_EQ(shownRow(grid, table.get(), 0), (Row{"v0", "v1", "v2"}));
}

TEST_F(PosterGridCells, AHeldTileShowsPressedUntilReleased) {
    PosterGrid grid;
    Source source(grid, 4);
    stage::RefPtr<stage::TableView> table(PosterGrid::createTable(&source, nullptr, stage::Size(640, 1136)));
    auto shaded = [&](int row, int column) {
        return PosterGrid::tileAt(table->cellAtIndex(row), column)->getColor() != stage::Color3B(255, 255, 255);
    };
    TilePress press;
    // The table names the row first, the screen the column after; or the other way round.
    press.pressRow(table->cellAtIndex(0));
    EXPECT_EQ(press.pressedTile(), nullptr);
    press.pressColumn(1);
    EXPECT_EQ(press.pressedTile(), PosterGrid::tileAt(table->cellAtIndex(0), 1));
    EXPECT_TRUE(shaded(0, 1));
    EXPECT_FALSE(shaded(0, 0));
    press.release();
    EXPECT_FALSE(shaded(0, 1));
    press.pressColumn(0);
    press.pressRow(table->cellAtIndex(1));
    EXPECT_TRUE(shaded(1, 0));
    press.release();
    EXPECT_FALSE(shaded(1, 0));
    // A hidden tile beyond the list and a touch on the bottom bar show nothing.
    press.pressRow(table->cellAtIndex(1));
    press.pressColumn(2);
    EXPECT_EQ(press.pressedTile(), nullptr);
    press.pressColumn(-1);
    EXPECT_EQ(press.pressedTile(), nullptr);
    press.release();
}

TEST_F(PosterGridCells, APictureArrivingRebuildsOnlyItsRow) {
    PosterGrid grid;
    Source source(grid, 9);
    stage::RefPtr<stage::TableView> table(PosterGrid::createTable(&source, nullptr, stage::Size(640, 1136)));
    const std::map<int, int> before = source.builds_;
    CallbackValue value;
    value.index = 1;
    PosterGrid::pictureArrived(table.get(), true, value);
    EXPECT_EQ(source.builds_[1], before.at(1) + 1);
    EXPECT_EQ(source.builds_[0], before.at(0));
    // A failed download, or a row that is gone, changes nothing.
    PosterGrid::pictureArrived(table.get(), false, value);
    value.index = 40;
    PosterGrid::pictureArrived(table.get(), true, value);
    value.index = -1;
    PosterGrid::pictureArrived(table.get(), true, value);
    PosterGrid::pictureArrived(nullptr, true, value);
    EXPECT_EQ(source.builds_[1], before.at(1) + 1);
}

}  // namespace
