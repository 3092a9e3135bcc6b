#include "Classes/screens/promo/ScenePromo.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/screens/frame/FrameNavigation.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/ListPlace.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "Classes/screens/promo/PromotionShelves.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

constexpr const char* kCaptionFont = "Tahoma";
constexpr int kColumns = 2;
const stage::Color4B kCaptionBar(50, 50, 50, 128);

int captionTag(int column) { return 10 * (column + 1) + 1; }

}  // namespace

ScenePromo* ScenePromo::create() {
    auto* view = new ScenePromo();
    return stage::autoreleasedOrNull(view, view->init());
}

bool ScenePromo::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    setTopLayer();
    setTopTitleCenter(VexoSceneMain::viewTitle(VexoSceneMain::kViewPromo, VexoSceneMain::kSectionNone));
    const stage::Size win = getWinSize();
    m_iGap = static_cast<int>((win.width - kColumns * kTileWidth) * 0.25f);
    m_cellSize = stage::Size(win.width, kTileHeight + 2 * m_iGap);
    m_iTouchedColumn = -1;
    return true;
}

void ScenePromo::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

// -- Data -----------------------------------------------------------------------------------

void ScenePromo::checkViewData() {
    if (PromotionShelves::loaded())
        doApiResultDone();
    else
        doGetListShelfByCategory();
}

void ScenePromo::doApiResultDone() {
    if (!PromotionShelves::loaded()) return checkViewData();
    openLoadingBox(false);
    setMainLayout();
}

void ScenePromo::doGetListShelfByCategory() {
    if (!PromotionShelves::loaded()) m_shelves.retry().watch(this);
    PromotionShelves::request(this, {this, &ScenePromo::onGetListShelfByCategoryDone});
}

void ScenePromo::onGetListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string&) {
    const bool held = m_shelves.onAnswer(
        this, state, json,
        [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &ScenePromo::reGetAccessTokenThencheckViewData});
        },
        [this] { checkViewData(); });
    if (held) doApiResultDone();
}

void ScenePromo::reGetAccessTokenThencheckViewData(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                   const std::string& tag) {
    SceneBase::onGetAccessTokenDone(state, json, tag);
    if (state == API_STATE_SUCCESS) {
        checkViewData();
        return;
    }
    m_shelves.retry().onFailure(this, [this] { checkViewData(); });
}

void ScenePromo::setMainLayout() {
    if (stage::TableView* table = m_pTableView.get()) {
        table->reloadData();
    } else if (stage::TableView* made = PosterGrid::createBetweenBars(this, this, kTableDrop)) {
        addChild(made);
        m_pTableView = made;
        m_iTouchedColumn = -1;
    }
    ListPlace::restore(data(), m_pTableView.get());
}

// -- Table ----------------------------------------------------------------------------------

int ScenePromo::rowCount(int shelves) {
    if (shelves < 0) shelves = 0;
    return shelves % 2 ? shelves / 2 + 2 : shelves / 2 + 1;
}

int ScenePromo::columnAt(const stage::Point& inView) {
    if (inView.y < getSizeByFile(PosterGrid::kBottomBarPicture).height) return -1;
    return inView.x > getWinSize().width / 2 ? 1 : 0;
}

stage::Size ScenePromo::cellSizeForTable(stage::TableView*) { return m_cellSize; }

int ScenePromo::numberOfCellsInTableView(stage::TableView*) {
    DataManager* dm = data();
    return rowCount(dm ? static_cast<int>(dm->m_vecShelf.size()) : 0);
}

stage::TableViewCell* ScenePromo::buildCell() const {
    stage::TableViewCell* cell = stage::TableViewCell::create();
    for (int k = 0; k < kColumns; ++k) {
        stage::Sprite* tile = stage::Sprite::create(kPlaceholder);
        if (!tile) tile = stage::Sprite::create();
        tile->setContentSize(stage::Size(kTileWidth, kTileHeight));
        tile->setTag(k + 1);
        tile->setPosition(m_iGap * (k + 1) + kTileWidth / 2 * (2 * k + 1), kTileHeight / 2);
        stage::ColorLayer* bar = stage::ColorLayer::create(kCaptionBar, kTileWidth, kCaptionHeight);
        tile->addChild(bar);
        stage::Label* caption = stage::Label::create("", kCaptionFont, kCaptionFontSize,
                                                     stage::Size(kTileWidth, kCaptionHeight),
                                                     stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        caption->setTag(captionTag(k));
        caption->setPosition(kTileWidth / 2, kCaptionHeight / 2);
        tile->addChild(caption);
        cell->addChild(tile);
    }
    return cell;
}

stage::TableViewCell* ScenePromo::tableCellAtIndex(stage::TableView* table, int row) {
    DataManager* dm = data();
    stage::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = buildCell();
    for (int k = 0; k < kColumns; ++k) {
        auto* tile = dynamic_cast<stage::Sprite*>(cell->getChildByTag(k + 1));
        if (!tile) continue;
        auto* caption = dynamic_cast<stage::Label*>(tile->getChildByTag(captionTag(k)));
        // A reused tile starts again from the placeholder, shown.
        tile->initWithFile(kPlaceholder);
        tile->setVisible(true);
        const int i = kColumns * row + k;
        const bool listed = dm && i < static_cast<int>(dm->m_vecShelf.size());
        // A promotion's tile is a focus target, the first one the screen's main item.
        tile->setFocusable(listed);
        tile->setFocusPreferred(listed && i == 0);
        if (!listed) {
            tile->setVisible(false);
            if (caption) caption->setString("");
            continue;
        }
        const ShelfItem& shelf = dm->m_vecShelf[static_cast<std::size_t>(i)];
        if (caption) caption->setString(shelf.shelfname);
        tile->setFocusLabel(shelf.shelfname);
        ApiResourceLoader::doGetSpriteImage(false, getScene(), {this, &ScenePromo::onGetImageDone}, tile, row, "",
                                            dm->m_strAccessToken, shelf.getVodImageCode(false),
                                            static_cast<int>(kTileWidth), static_cast<int>(kTileHeight));
    }
    return cell;
}

void ScenePromo::onGetImageDone(bool success, CallbackValue& value) {
    PosterGrid::pictureArrived(m_pTableView.get(), success, value);
}

void ScenePromo::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (touches.empty()) return;
    if (m_shelves.onTouch(this, [this] { checkViewData(); })) return;
    m_iTouchedColumn = columnAt(convertToNodeSpace(touches.front()->getLocation()));
    m_press.pressColumn(m_iTouchedColumn);
}

void ScenePromo::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) { m_press.pressRow(cell); }

void ScenePromo::tableCellUnhighlight(stage::TableView*, stage::TableViewCell*) { m_press.release(); }

void ScenePromo::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    DataManager* dm = data();
    if (!dm || !cell || m_iTouchedColumn < 0) return;
    const int index = kColumns * cell->getIdx() + m_iTouchedColumn;
    if (index >= static_cast<int>(dm->m_vecShelf.size())) return;
    dm->m_iShelfIndex = index;
    ListPlace::remember(dm, m_pTableView.get());
    dm->m_iViewIndex = VexoSceneMain::kViewPromoDetail;
    FrameNavigation::replaceFrame(this);
}
