#include "Classes/screens/shared/PosterGrid.h"

#include <algorithm>

#include "Classes/SceneBase.h"
#include "Classes/data/VideoItem.h"
#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/FUtils.h"
#include "engine/base/Color.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

const stage::Color4B kCaptionBarColour(50, 50, 50, 128);
constexpr int kCaptionBarTag = 100;
// A caption line holds this many half-width characters of the caption font on the bar;
// a wide (CJK) character counts two.
constexpr int kCaptionLineUnits = 17;

int widthUnits(wchar_t c) { return c >= 0x2E80 ? 2 : 1; }

}  // namespace

// -- Geometry -------------------------------------------------------------------------------

int PosterGrid::rowCount(int tiles) {
    if (tiles < 0) tiles = 0;
    return tiles % kColumns == 0 ? tiles / kColumns + 1 : tiles / kColumns + 2;
}

int PosterGrid::columnAt(const stage::Point& inView, float windowWidth, float bottomBarHeight) {
    if (inView.y < bottomBarHeight) return -1;
    const float x = inView.x;
    if (x > 0 && x < windowWidth / 3) return 0;
    if (x > windowWidth / 3 && x < 2 * windowWidth / 3) return 1;
    return 2;
}

int PosterGrid::columnAt(const stage::Point& inView) {
    return columnAt(inView, SceneBase::getWinSize().width, SceneBase::getSizeByFile(kBottomBarPicture).height);
}

stage::Size PosterGrid::cellSize() const { return stage::Size(SceneBase::getWinSize().width, m_options.rowHeight); }

int PosterGrid::tileGap(float cellWidth) { return static_cast<int>((cellWidth - kColumns * kTileWidth) * 0.25f); }

stage::TableView* PosterGrid::createTable(stage::TableViewDataSource* source, stage::TableViewDelegate* delegate,
                                          const stage::Size& viewSize) {
    stage::TableView* table = stage::TableView::create(source, viewSize);
    if (!table) return nullptr;
    table->setDirection(stage::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(stage::TableView::VerticalFillOrder::TopDown);
    table->setDelegate(delegate);
    // Tiles under the main frame's bottom bar take no touch; the keys scroll them above it.
    table->setFocusFloor(SceneBase::getSizeByFile(kBottomBarPicture).height);
    table->reloadData();
    return table;
}

stage::TableView* PosterGrid::createBetweenBars(stage::TableViewDataSource* source,
                                                stage::TableViewDelegate* delegate, float gap) {
    const stage::Size win = SceneBase::getWinSize();
    const float bottom = SceneBase::getSizeByFile(kBottomBarPicture).height;
    const float height = std::max(0.f, win.height - SceneBase::kTopLayerHeight - gap - bottom);
    stage::TableView* table = createTable(source, delegate, stage::Size(win.width, height));
    if (table) table->setPosition(0, bottom);
    return table;
}

PosterGrid::PosterAt PosterGrid::videosOf(const std::vector<VideoItem>* videos) {
    return [videos](int i, Poster& poster) {
        if (!videos || i < 0 || static_cast<std::size_t>(i) >= videos->size()) return false;
        const VideoItem& video = (*videos)[static_cast<std::size_t>(i)];
        poster = {video.getPosterImgCode(), video.videoname};
        return true;
    };
}

// -- Cells ----------------------------------------------------------------------------------

stage::Sprite* PosterGrid::tileAt(stage::TableViewCell* cell, int column) {
    if (!cell || column < 0 || column >= kColumns) return nullptr;
    return dynamic_cast<stage::Sprite*>(cell->getChildByTag(column + 1));
}

stage::Label* PosterGrid::captionAt(stage::TableViewCell* cell, int column) const {
    stage::Sprite* tile = tileAt(cell, column);
    return tile ? dynamic_cast<stage::Label*>(tile->getChildByTag(captionTag(column))) : nullptr;
}

stage::TableViewCell* PosterGrid::buildCell(float cellWidth) const {
    stage::TableViewCell* cell = stage::TableViewCell::create();
    const int gap = tileGap(cellWidth);
    for (int k = 0; k < kColumns; ++k) {
        stage::Sprite* tile = stage::Sprite::create(kPlaceholder);
        if (!tile) {
            // Without its picture the tile still has its size, so captions and touches line up.
            tile = stage::Sprite::create();
            tile->setContentSize(stage::Size(kTileWidth, kTileHeight));
        }
        const stage::Size size = tile->getContentSize();
        tile->setPosition(static_cast<float>(gap * (k + 1)) + size.width * static_cast<float>(2 * k + 1) / 2,
                          size.height / 2);
        tile->setVisible(true);
        cell->addChild(tile, 0, k + 1);

        stage::ColorLayer* bar = stage::ColorLayer::create(kCaptionBarColour, kTileWidth, kCaptionBarHeight);
        bar->setPosition(0, 0);
        tile->addChild(bar, 0, kCaptionBarTag);

        stage::Label* caption =
            stage::Label::create("", kCaptionFont, kCaptionFontSize, stage::Size(kTileWidth, kCaptionBarHeight),
                                 stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        caption->setPosition(kTileWidth / 2, kCaptionBarHeight / 2);
        caption->setVisible(true);
        tile->addChild(caption, 1, captionTag(k));

        if (m_options.decorateTile) m_options.decorateTile(tile, k);
    }
    return cell;
}

bool PosterGrid::resetCell(stage::TableViewCell* cell) const {
    for (int k = 0; k < kColumns; ++k) {
        stage::Sprite* tile = tileAt(cell, k);
        stage::Label* caption = captionAt(cell, k);
        if (!tile || !caption) return false;
        // A reused cell must never show the poster or caption of the row it came from.
        tile->initWithFile(kPlaceholder);
        tile->setVisible(true);
        caption->setVisible(true);
        caption->setString("");
    }
    return true;
}

std::string PosterGrid::fitCaption(const std::string& caption) {
    const std::wstring wide = FUtils::String::Utf8ToWString(caption);
    int units = 0;
    for (wchar_t c : wide) units += widthUnits(c);
    if (units <= kCaptionLineUnits) return caption;
    // A caption that would wrap below the bar keeps one line and says it goes on.
    std::wstring kept;
    units = 1;
    for (wchar_t c : wide) {
        if (units + widthUnits(c) > kCaptionLineUnits) break;
        units += widthUnits(c);
        kept += c;
    }
    while (!kept.empty() && kept.back() == L' ') kept.pop_back();
    return FUtils::String::WStringToUtf8(kept) + "\u2026";
}

void PosterGrid::showPoster(stage::Sprite* tile, stage::Label* caption, const Poster& poster, int row,
                            const ImageRequest& images) const {
    caption->setString(fitCaption(poster.caption));
    const stage::Size size = tile->getContentSize();
    ApiResourceLoader::doGetSpriteImage(false, images.guardScene, images.callback, tile, row, std::string(),
                                        images.accessToken, poster.imageCode, static_cast<int>(size.width),
                                        static_cast<int>(size.height));
}

stage::TableViewCell* PosterGrid::cellAtRow(stage::TableView* table, int row, const PosterAt& posterAt,
                                            const ImageRequest& images) const {
    if (!table) return nullptr;
    stage::TableViewCell* cell = table->dequeueCell();
    if (!cell || !resetCell(cell)) cell = buildCell(cellSize().width);
    for (int k = 0; k < kColumns; ++k) {
        stage::Sprite* tile = tileAt(cell, k);
        stage::Label* caption = captionAt(cell, k);
        Poster poster;
        const bool listed = posterAt && posterAt(itemIndex(row, k), poster);
        // A tile of the list is a focus target, the list's first one the screen's main item.
        tile->setFocusable(listed);
        tile->setFocusPreferred(listed && itemIndex(row, k) == 0);
        if (listed) {
            tile->setFocusLabel(poster.caption);
            showPoster(tile, caption, poster, row, images);
        } else {
            tile->setVisible(false);
        }
    }
    return cell;
}

void PosterGrid::pictureArrived(stage::TableView* table, bool success, const CallbackValue& value) {
    if (!table || !success || value.index < 0 || value.index >= table->getNumberOfCells()) return;
    table->updateCellAtIndex(value.index);
}
