/*
 * Shows one list of videos as a poster table, drawing what the data manager already holds and
 * asking the server only when that list is empty. Answers come back to the handlers here: success
 * draws the table, a refused access token is renewed before the request is repeated, and other
 * failures go to the retry helper. The table callbacks read the list afresh from the data manager
 * on each call. A tap is put together from two callbacks: the touch start records the column, and
 * the table then reports the row.
 */
#include "Classes/screens/station/SceneFree.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/screens/frame/FrameNavigation.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/ListPlace.h"
#include "Classes/screens/station/StationRequests.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TableViewCell.h"

namespace {

// The status code that leads to a token renewal instead of a plain repeat.
constexpr const char* kAccessTokenRefused = "EA001";
constexpr float kTableDrop = 2.f;

}  // namespace

SceneFree* SceneFree::create() {
    auto* view = new SceneFree();
    return stage::autoreleasedOrNull(view, view->init());
}

bool SceneFree::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    setTopLayer();
    setTopTitleCenter(VexoSceneMain::viewTitle(VexoSceneMain::kViewFree, VexoSceneMain::kSectionNone));
    return true;
}

// The view number in the data manager decides, not this object's own lifetime, so a picture that
// arrives after another view was chosen is dropped.
bool SceneFree::isCurrent() const {
    DataManager* dm = data();
    return dm && dm->m_iViewIndex == VexoSceneMain::kViewFree;
}

void SceneFree::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

void SceneFree::onEnterTransitionDidFinish() {
    FBaseScene::onEnterTransitionDidFinish();
    DataManager* dm = data();
    if (!dm) return;
    // A list kept from an earlier visit is drawn without a new request.
    if (!dm->m_listShelfVideo.items.empty()) {
        setMainLayout();
        return;
    }
    requestShelf();
}

void SceneFree::requestShelf() {
    openLoadingBox(true);
    m_retry.watch(this);
    StationRequests::freeZone(getScene(), {this, &SceneFree::onListVideoByShelfDone});
}

void SceneFree::onListVideoByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    if (state == API_STATE_SUCCESS) {
        m_retry.onSuccess(this);
        openLoadingBox(false);
        // The videos are not taken from the answer here; the table reads them from the data
        // manager's list when it is drawn.
        setMainLayout();
        return;
    }
    if (statusCode(json) == kAccessTokenRefused) {
        m_retry.onRefusal(this, [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &SceneFree::reGetAccessTokenThenListVideoByShelf});
        });
        return;
    }
    // The shelf never came: asked again a few times, then the view says so.
    m_retry.onFailure(this, [this] { requestShelf(); });
}

void SceneFree::reGetAccessTokenThenListVideoByShelf(API_STATE_TOKEN_DEF state, const Json::Value&,
                                                     const std::string&) {
    if (state == API_STATE_SUCCESS) {
        requestShelf();
        return;
    }
    // The repeat asks for the shelf rather than the token: if the shelf is refused again, that
    // answer leads back to the renewal.
    m_retry.onFailure(this, [this] { requestShelf(); });
}

void SceneFree::onGetImageDone(bool success, CallbackValue& value) {
    if (isCurrent()) PosterGrid::pictureArrived(m_pTableView.get(), success, value);
}

void SceneFree::setMainLayout() {
    // The table is made once; later calls only reload it, so repeated answers do not stack tables
    // on the view.
    if (stage::TableView* table = m_pTableView.get()) {
        table->reloadData();
    } else if (stage::TableView* made = PosterGrid::createBetweenBars(this, this, kTableDrop)) {
        addChild(made);
        m_pTableView = made;
    }
    // Comes after the reload or creation, when the table has its rows.
    ListPlace::restore(data(), m_pTableView.get());
}

stage::Size SceneFree::cellSizeForTable(stage::TableView*) { return m_grid.cellSize(); }

int SceneFree::numberOfCellsInTableView(stage::TableView*) {
    DataManager* dm = data();
    return PosterGrid::rowCount(dm ? static_cast<int>(dm->m_listShelfVideo.items.size()) : 0);
}

stage::TableViewCell* SceneFree::tableCellAtIndex(stage::TableView* table, int idx) {
    DataManager* dm = data();
    if (!dm) return nullptr;
    return m_grid.cellAtRow(table, idx, PosterGrid::videosOf(&dm->m_listShelfVideo.items),
                            {getScene(), {this, &SceneFree::onGetImageDone}, dm->m_strAccessToken});
}

void SceneFree::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (touches.empty()) return;
    // A touch the retry helper takes ends here, so it neither records a column nor shades a tile.
    if (m_retry.onTouch(this, [this] { requestShelf(); })) return;
    m_iTouchedColumn = PosterGrid::columnAt(convertToNodeSpace(touches.front()->getLocation()));
    m_press.pressColumn(m_iTouchedColumn);
}

void SceneFree::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) { m_press.pressRow(cell); }

void SceneFree::tableCellUnhighlight(stage::TableView*, stage::TableViewCell*) { m_press.release(); }

void SceneFree::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    DataManager* dm = data();
    if (!dm || !cell || m_iTouchedColumn < 0) return;
    dm->m_iSelectedIndex = PosterGrid::itemIndex(cell->getIdx(), m_iTouchedColumn);
    // The last row may be only partly filled: with 7 videos, indices 7 and 8 lie in the third row
    // without a video, and a tap there opens nothing.
    if (dm->m_iSelectedIndex >= static_cast<int>(dm->m_listShelfVideo.items.size())) return;
    ListPlace::remember(dm, m_pTableView.get());
    // Set before the frame is replaced, so the data manager already names the detail view by then;
    // from here on isCurrent() is false and late pictures are ignored.
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    dm->m_iSectionIndex = VexoSceneMain::kSectionNone;
    FrameNavigation::replaceFrame(this);
}
