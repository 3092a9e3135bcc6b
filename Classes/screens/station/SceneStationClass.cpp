/*
 * Shows one genre's videos as a poster table and opens the touched one. The list lives in
 * DataManager under the current type code, so the view keeps only its table, the touched column
 * and whether a request succeeded. Entering the view, a touch on the message and an empty
 * successful answer all lead to doApiResultDone, which builds the table, asks for the list or says
 * there is nothing to show. Answers and pictures count only while DataManager's view index still
 * names this view. A tap needs the column stored by onTouchesBegan before the table reports the
 * cell.
 */
#include "Classes/screens/station/SceneStationClass.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/screens/frame/FrameNavigation.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/ListPlace.h"
#include "Classes/screens/station/MovieTypes.h"
#include "Classes/screens/station/StationRequests.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TableViewCell.h"

namespace {

// The status that calls for a new access token before the list is requested again, instead of a
// plain retry.
constexpr const char* kAccessTokenRefused = "EA001";
constexpr const char* kBackOff = "Back btn_off.png";
constexpr const char* kBackOn = "Back btn_on.png";
constexpr float kTableDrop = 2.f;
constexpr int kMovieSection = 12;

}  // namespace

SceneStationClass* SceneStationClass::create() {
    auto* view = new SceneStationClass();
    return stage::autoreleasedOrNull(view, view->init());
}

bool SceneStationClass::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    setTopLayer();
    setTopLayerButtonLeft(kBackOff, kBackOn);
    m_bRequestDone = false;
    DataManager* dm = data();
    // The title comes from the touched index in the movie setting, so that index must be set
    // before the view is created.
    if (dm) setTopTitleCenter(movieTypeAt(dm->m_jsonMovieSetting, dm->m_iTouchedIndex).name);
    return true;
}

// tableCellTouched and the back button change the view index before they replace the frame, so an
// answer arriving after that fails this test and is dropped.
bool SceneStationClass::isCurrent() const {
    DataManager* dm = data();
    return dm && dm->m_iViewIndex == VexoSceneMain::kViewCategory;
}

void SceneStationClass::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

// Uses find, so counting never adds a genre to the map. Zero can mean no data manager, a genre not
// loaded or a genre without videos; m_bRequestDone tells the last two apart.
int SceneStationClass::itemCount() const {
    DataManager* dm = data();
    if (!dm) return 0;
    auto it = dm->m_mapVideoByType.find(dm->m_strTypeCode);
    return it == dm->m_mapVideoByType.end() ? 0 : static_cast<int>(it->second.items.size());
}

void SceneStationClass::onEnterTransitionDidFinish() {
    FBaseScene::onEnterTransitionDidFinish();
    m_iTouchedColumn = -1;
    doApiResultDone();
}

// The table is made once and reloaded afterwards. The place is restored last, when the rows it
// refers to exist.
void SceneStationClass::buildOrReload() {
    if (stage::TableView* table = m_pTableView.get()) {
        table->reloadData();
    } else {
        setMainLayout();
    }
    ListPlace::restore(data(), m_pTableView.get());
}

void SceneStationClass::doApiResultDone() {
    if (itemCount() == 0) {
        checkViewData();
        // Answered, and nothing to show: the box the frame opened for the genre goes too.
        if (m_bRequestDone) showEmpty();
        return;
    }
    openLoadingBox(false);
    buildOrReload();
}

void SceneStationClass::checkViewData() { doListVideoByType(); }

void SceneStationClass::doListVideoByType() {
    DataManager* dm = data();
    // An empty list alone would not stop a repeated request, so the success flag is tested too.
    if (!dm || itemCount() > 0 || m_bRequestDone) return;
    dm->m_mapVideoByType[dm->m_strTypeCode].clear();
    openLoadingBox(true);
    m_retry.watch(this);
    StationRequests::videosOfType(getScene(), {this, &SceneStationClass::onGetListVideoByTypeDone},
                                  dm->m_strTypeCode);
}

void SceneStationClass::onGetListVideoByTypeDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                 const std::string&) {
    if (!isCurrent()) return;
    // Must be set before doApiResultDone runs below: with an empty list and the flag still false,
    // checkViewData would send the same request again, endlessly.
    if (state == API_STATE_SUCCESS) m_bRequestDone = true;
    // A refused token is handled before the general failure, because repeating the request with
    // the same token would not help.
    if (state != API_STATE_SUCCESS && statusCode(json) == kAccessTokenRefused) {
        m_retry.onRefusal(this, [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &SceneStationClass::reGetAccessTokenThenListVideoByType});
        });
        return;
    }
    if (itemCount() == 0) {
        if (state == API_STATE_SUCCESS) {
            doApiResultDone();
        } else {
            // checkViewData can send again here, since the list is still empty and the flag still
            // false.
            m_retry.onFailure(this, [this] { checkViewData(); });
        }
        return;
    }
    // Reached with any non-empty list, whatever the state says: videos that are held are shown.
    m_retry.onSuccess(this);
    openLoadingBox(false);
    buildOrReload();
}

// The token's own result is not examined. The list request goes out either way, and a second
// refusal comes back to onGetListVideoByTypeDone, where m_retry deals with it.
void SceneStationClass::reGetAccessTokenThenListVideoByType(API_STATE_TOKEN_DEF, const Json::Value&,
                                                            const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    StationRequests::videosOfType(getScene(), {this, &SceneStationClass::onGetListVideoByTypeDone},
                                  dm->m_strTypeCode);
}

void SceneStationClass::showEmpty() { m_retry.showMessage(this, kEmptyText); }

void SceneStationClass::onGetImageDone(bool success, CallbackValue& value) {
    if (isCurrent()) PosterGrid::pictureArrived(m_pTableView.get(), success, value);
}

void SceneStationClass::setMainLayout() {
    stage::TableView* table = PosterGrid::createBetweenBars(this, this, kTableDrop);
    // Without a table m_pTableView stays empty, so the next buildOrReload tries to create one
    // again.
    if (!table) return;
    addChild(table);
    m_pTableView = table;
}

stage::Size SceneStationClass::cellSizeForTable(stage::TableView*) { return m_grid.cellSize(); }

int SceneStationClass::numberOfCellsInTableView(stage::TableView*) { return PosterGrid::rowCount(itemCount()); }

stage::TableViewCell* SceneStationClass::tableCellAtIndex(stage::TableView* table, int idx) {
    return getCellByMovieSubClass(table, idx);
}

stage::TableViewCell* SceneStationClass::getCellByMovieSubClass(stage::TableView* table, int idx) {
    DataManager* dm = data();
    if (!dm || !isCurrent()) return nullptr;
    auto it = dm->m_mapVideoByType.find(dm->m_strTypeCode);
    return m_grid.cellAtRow(table, idx,
                            PosterGrid::videosOf(it == dm->m_mapVideoByType.end() ? nullptr : &it->second.items),
                            {getScene(), {this, &SceneStationClass::onGetImageDone}, dm->m_strAccessToken});
}

void SceneStationClass::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (touches.empty()) return;
    // A touch on the message asks again, unless the genre has answered: then it says so again.
    if (m_retry.onTouch(this, [this] { doApiResultDone(); })) return;
    // The table reports only the touched cell, so the column is kept here for tableCellTouched to
    // work out the item.
    m_iTouchedColumn = PosterGrid::columnAt(convertToNodeSpace(touches.front()->getLocation()));
    m_press.pressColumn(m_iTouchedColumn);
}

void SceneStationClass::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) { m_press.pressRow(cell); }

void SceneStationClass::tableCellUnhighlight(stage::TableView*, stage::TableViewCell*) { m_press.release(); }

void SceneStationClass::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    DataManager* dm = data();
    if (!dm || !cell || m_iTouchedColumn < 0) return;
    dm->m_iSelectedIndex = PosterGrid::itemIndex(cell->getIdx(), m_iTouchedColumn);
    // The last row may be partly filled: with 7 videos in rows of three, row 2 column 2 is item 8,
    // which does not exist, so the selection is cleared.
    if (dm->m_iSelectedIndex >= itemCount()) {
        dm->m_iSelectedIndex = -1;
        return;
    }
    ListPlace::remember(dm, m_pTableView.get());
    // The old view index must be tested before the next line overwrites it. This section makes
    // SceneStationSub look the video up by type code and selected index.
    if (dm->m_iViewIndex == VexoSceneMain::kViewCategory) dm->m_iSectionIndex = VexoSceneMain::kSectionMovieDetail;
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    FrameNavigation::replaceFrame(this);
}

bool SceneStationClass::onBackKey() {
    topLayerLeftButtonCallback(getTopLayerButtonLeft(), stage::ControlEvent::TouchUpInside);
    return true;
}

void SceneStationClass::topLayerLeftButtonCallback(stage::Ref*, stage::ControlEvent) {
    DataManager* dm = data();
    if (!dm) return;
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_iSectionIndex = kMovieSection;
    FrameNavigation::replaceFrame(this, true);
}
