#pragma once
// Rows of three poster tiles in a table view: the catalogue screens' common list (the
// station's sections and genre grid, a category, the free zone, a promotion's videos, the
// personal favourites and play records).
//
// A tile is a sprite of the placeholder "watermark.png" (208 x 312, tag k + 1 for column
// k), with a translucent caption bar along its lower edge and a "Tahoma" 24 caption on
// the bar. A table of n tiles has the rows for n tiles plus one more; tiles beyond the
// list are hidden, so nothing that looks like a poster does nothing on a tap.
//
// How a screen uses it: it holds a PosterGrid by value (with Options where its tiles
// differ), is the table's data source and delegate, and forwards to the grid:
//
//     stage::Size cellSizeForTable(stage::TableView*) override { return m_grid.cellSize(); }
//     int numberOfCellsInTableView(stage::TableView*) override { return PosterGrid::rowCount(n); }
//     stage::TableViewCell* tableCellAtIndex(stage::TableView* t, int row) override {
//         return m_grid.cellAtRow(t, row, [&](int i, PosterGrid::Poster& p) { ...; return i < n; },
//                                 {getScene(), {this, &MyView::onGetImageDone}, token});
//     }
//     void onTouchesBegan(...)        { m_column = PosterGrid::columnAt(point, winWidth, barHeight);
//                                       m_press.pressColumn(m_column); }
//     void tableCellHighlight(t, cell)   { m_press.pressRow(cell); }    // TilePress.h
//     void tableCellUnhighlight(t, cell) { m_press.release(); }
//     void tableCellTouched(t, cell)  { if (m_column >= 0) open(PosterGrid::itemIndex(cell->getIdx(), m_column)); }
//     void onGetImageDone(bool ok, CallbackValue& v) { if (stillShown) PosterGrid::pictureArrived(m_table, ok, v); }
//
// A picture that arrives is stored by the image loader; updating its row builds the row
// again, and the second request finds the stored picture and shows it at once.

#include <functional>
#include <string>
#include <vector>

#include "Classes/net/ResourceCallback.h"
#include "engine/base/Geometry.h"

namespace stage {
class Label;
class Ref;
class Sprite;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace stage

class CallbackValue;
class VideoItem;

class PosterGrid {
public:
    static constexpr int kColumns = 3;
    static constexpr float kTileWidth = 208.f;
    static constexpr float kTileHeight = 312.f;
    static constexpr float kRowHeight = 316.f;
    static constexpr float kCaptionBarHeight = 42.f;
    static constexpr float kCaptionFontSize = 24.f;
    static constexpr const char* kCaptionFont = "Tahoma";
    static constexpr const char* kPlaceholder = "watermark.png";
    // The picture whose height is the main frame's bottom bar: touches below it are the bar's.
    static constexpr const char* kBottomBarPicture = "Below Base.png";

    struct Options {
        float rowHeight = kRowHeight;
        // Caption tag of column k: 10 x (k + 1) + captionTagUnit (11, 21, 31 by default).
        int captionTagUnit = 1;
        // Called once for each tile of a new cell, after its caption: a screen adds its
        // own parts (a play button, a selection toggle) here.
        std::function<void(stage::Sprite* tile, int column)> decorateTile;
    };

    // What tile i shows: the picture's image code ("" keeps the placeholder) and caption.
    struct Poster {
        std::string imageCode;
        std::string caption;
    };
    // Fills `poster` for list index i; false when i lies beyond the list.
    using PosterAt = std::function<bool(int index, Poster& poster)>;

    // Tile i of a list of videos: its poster and its name. `videos` is read at each call
    // and may be null (no tiles).
    static PosterAt videosOf(const std::vector<VideoItem>* videos);
    // Where the poster requests go: the guard scene (the scene holding the main frame),
    // the screen's picture callback and the access token.
    struct ImageRequest {
        stage::Ref* guardScene = nullptr;
        ResourceCallback callback;
        std::string accessToken;
    };

    PosterGrid() = default;
    explicit PosterGrid(Options options) : m_options(std::move(options)) {}

    // -- Geometry ---------------------------------------------------------------------------
    // Rows for n tiles plus one more: n / 3 + 1 for a multiple of 3, else n / 3 + 2; one
    // row for none.
    static int rowCount(int tiles);
    // List index of the tile in `row` and `column`.
    static int itemIndex(int row, int column) { return kColumns * row + column; }
    // The column a touch at `inView` falls in: -1 on the bottom bar (y below its height),
    // else 0 for 0 < x < W/3, 1 for W/3 < x < 2W/3, 2 otherwise.
    static int columnAt(const stage::Point& inView, float windowWidth, float bottomBarHeight);
    // The same with the window's width and the bottom bar's picture.
    static int columnAt(const stage::Point& inView);
    // The caption as one line on the bar: a caption too long for it is cut and ends in
    // an ellipsis.
    static std::string fitCaption(const std::string& caption);
    // (window width, row height).
    stage::Size cellSize() const;
    // (cell width - 3 x 208) x 0.25, truncated toward zero.
    static int tileGap(float cellWidth);

    // A vertical table of `viewSize`, filled from the top, with the screen's data source
    // and delegate; reloaded, not yet added (the screen places it).
    static stage::TableView* createTable(stage::TableViewDataSource* source, stage::TableViewDelegate* delegate,
                                         const stage::Size& viewSize);

    // The same, filling the room between a view's top bar (less `gap` under it) and the
    // main frame's bottom bar and placed there, so that no row ever scrolls under a bar.
    static stage::TableView* createBetweenBars(stage::TableViewDataSource* source, stage::TableViewDelegate* delegate,
                                               float gap);

    // -- Cells ------------------------------------------------------------------------------
    // The cell of `row`: one to reuse from `table` (every tile back to the placeholder,
    // shown, caption cleared) or a new one of three tiles; then tile k shows list index
    // 3 x row + k as `posterAt` describes it, its picture asked for with the row as the
    // request's index.
    stage::TableViewCell* cellAtRow(stage::TableView* table, int row, const PosterAt& posterAt,
                                    const ImageRequest& images) const;
    // The picture of a row has arrived: `success` updates the row named by the value's index.
    static void pictureArrived(stage::TableView* table, bool success, const CallbackValue& value);

    // Parts of a cell built here; null for anything else.
    static stage::Sprite* tileAt(stage::TableViewCell* cell, int column);
    stage::Label* captionAt(stage::TableViewCell* cell, int column) const;
    int captionTag(int column) const { return 10 * (column + 1) + m_options.captionTagUnit; }

    const Options& options() const { return m_options; }

private:
    stage::TableViewCell* buildCell(float cellWidth) const;
    // Back to the placeholder, shown, caption cleared; false when the cell is not a grid row.
    bool resetCell(stage::TableViewCell* cell) const;
    void showPoster(stage::Sprite* tile, stage::Label* caption, const Poster& poster, int row,
                    const ImageRequest& images) const;

    Options m_options;
};
