/*
 * Shows one member list, favourites or play records, as a grid of poster tiles and lets the member
 * play the videos or delete chosen ones. The videos stay in the data manager: the view looks up
 * the list of the current section whenever it needs it, so the same table, buttons and deletion
 * serve both lists. A load gets an auth token, empties the stored list, sends the list request,
 * and its answer ends in a redrawn table, a token renewal with a repeat, or a paced retry. A
 * deletion works on a copy of the selected codes and, once it succeeds, starts a fresh load. Loads
 * and deletions share one renewal counter, which is set back when a deletion begins, when a list
 * request is repeated after a failure, and on success.
 */
#include "Classes/screens/personal/ScenePersonalRecord.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVUserFavorite.h"
#include "Classes/net/ZADUDAVUserPlayRecord.h"
#include "Classes/platform/AlertMgr.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/TileButton.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

// Status codes on which the answer handlers renew a token before asking again: this one leads to a
// new access token, the next to a new auth token.
constexpr const char* kAccessTokenRefused = "EA001";
constexpr const char* kAuthTokenRefused = "EA002";
constexpr const char* kPlayPicture = "Play Button.png";
constexpr const char* kToggleOff = "X btns OFF.png";
constexpr const char* kToggleOn = "X btns ON.png";
// Key of the video file both buttons use: playing takes its file key, deleting takes its video
// code.
constexpr const char* kMainFile = "01";
// The list starts under the top bar.
constexpr float kTableDrop = 2.f;

// Finds a tile's button again by its tag, so it has to agree with the column and unit given to
// TileButton::add. Column 2 with the toggle unit 2 gives 10 * 3 + 2 = 32.
int partTag(int column, int unit) { return 10 * (column + 1) + unit; }

// The options known without a view: the constructor uses them as they are, and init() adds the
// callback that puts the buttons on a tile.
PosterGrid::Options gridOptions() {
    PosterGrid::Options options;
    options.rowHeight = static_cast<float>(PosterGrid::tileGap(SceneBase::getWinSize().width)) + PosterGrid::kTileHeight;
    options.captionTagUnit = ScenePersonalRecord::kCaptionTagUnit;
    return options;
}

}  // namespace

// -- Creation -------------------------------------------------------------------------------

ScenePersonalRecord::ScenePersonalRecord() : m_grid(gridOptions()) {}

ScenePersonalRecord* ScenePersonalRecord::create() {
    auto* view = new ScenePersonalRecord();
    return stage::autoreleasedOrNull(view, view->init());
}

// Replaces the constructor's grid, which has no tile callback, with one that has it. This must
// happen before a table asks for cells; the table is made only in onEnterTransitionDidFinish().
bool ScenePersonalRecord::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    m_bEdit = false;
    m_iTouchedRow = m_iSelectedIndex = -1;
    PosterGrid::Options options = gridOptions();
    // The grid is a member of this view and keeps the callback, so a strong reference here would
    // make the view hold itself alive.
    stage::WeakRef<ScenePersonalRecord> weak(this);
    options.decorateTile = [weak](stage::Sprite* tile, int column) {
        if (ScenePersonalRecord* self = weak.get()) self->decorateTile(tile, column);
    };
    m_grid = PosterGrid(std::move(options));
    // buttonCallback() uses the play flow without a null check, so it relies on init() having run
    // to this point.
    m_playFlow = CataloguePlayFlow::create(this);
    return true;
}

void ScenePersonalRecord::onEnterTransitionDidFinish() {
    FBaseScene::onEnterTransitionDidFinish();
    // The layout and the first load happen once. If the transition callback came again, a second
    // table would be added and the list emptied and requested anew.
    if (m_bEntered) return;
    m_bEntered = true;
    openLoadingBox(true);
    // The load starts before the table exists and goes on even if none can be made. For that
    // reason the answer handlers test m_pTable before they reload it.
    doGetAuthToken();
    // Under the frame's top bar, down to the bottom bar.
    stage::TableView* table = PosterGrid::createBetweenBars(this, this, kTableDrop);
    if (!table) return;
    addChild(table);
    m_pTable = table;
}

stage::Ref* ScenePersonalRecord::frameScene() const { return getScene(); }

void ScenePersonalRecord::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

// Read from the data manager at each call, not remembered, so the answer follows a change of
// section at once. Without a data manager it is false, which leads callers to the play records
// branch.
bool ScenePersonalRecord::isFavourites() const {
    DataManager* dm = data();
    return dm && dm->m_iSectionIndex == kSectionFavourites;
}

// The pointer leads into the data manager's own list, which doGetFavorData() and doGetRecordData()
// empty. Fetch it again for each use and do not keep it across a load.
const ListVideo* ScenePersonalRecord::shownList() const {
    DataManager* dm = data();
    if (!dm) return nullptr;
    return isFavourites() ? &dm->m_favorite.video : &dm->m_playRecord.video;
}

int ScenePersonalRecord::shownCount() const {
    const ListVideo* list = shownList();
    return list ? static_cast<int>(list->items.size()) : 0;
}

// -- Loading --------------------------------------------------------------------------------

void ScenePersonalRecord::doGetAuthToken() {
    requestAuthToken(frameScene(), {this, &ScenePersonalRecord::onGetAuthTokenDone});
}

// The state of the token answer is not examined: the list is requested with whatever token the
// data manager then holds. A token that is still refused shows up in the list answer, where the
// renewals are counted.
void ScenePersonalRecord::onGetAuthTokenDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    if (isFavourites())
        doGetFavorData();
    else
        doGetRecordData();
}

// Emptying the stored list comes first, so videos of an earlier load cannot be taken for the new
// answer. The table is not reloaded here; that waits for the answer or for listFailed().
void ScenePersonalRecord::doGetFavorData() {
    if (DataManager* dm = data()) dm->m_favorite.clear();
    sendFavouritesRequest();
}

void ScenePersonalRecord::doGetRecordData() {
    if (DataManager* dm = data()) dm->m_playRecord.clear();
    sendRecordsRequest();
}

void ScenePersonalRecord::sendFavouritesRequest() {
    DataManager* dm = data();
    if (!dm) return;
    // A result of 0 is handled like a failed answer, so a request that could not be started gets
    // the same paced repeats.
    if (ZADUDAV::UserFavorite::doListVideoFavorite(true, frameScene(),
                                                   {this, &ScenePersonalRecord::onListVideoFavoriteDone},
                                                   dm->m_strAccessToken, dm->m_strAuthToken, "",
                                                   dm->m_userInfo.iUserPrivilege > 0, dm->getApiDeviceCode(), 1,
                                                   1000) == 0)
        listFailed();
}

void ScenePersonalRecord::sendRecordsRequest() {
    DataManager* dm = data();
    if (!dm) return;
    if (ZADUDAV::UserPlayRecord::doListPlayRecord(true, frameScene(), {this, &ScenePersonalRecord::onListPlayRecordDone},
                                                  dm->m_strAccessToken, dm->m_strAuthToken, "",
                                                  dm->getApiDeviceCode(), 1, 1000) == 0)
        listFailed();
}

// The same choice as after a token answer, but with the tokens at hand; used after a deletion,
// which has just succeeded with them.
void ScenePersonalRecord::loadList() {
    if (isFavourites())
        doGetFavorData();
    else
        doGetRecordData();
}

// Asking already uses up a renewal, so callers test it last, after the status code, and other
// failures cost nothing. With a limit of 3, the first three refusals are answered with a new token
// and the fourth gives up.
bool ScenePersonalRecord::renewalLeft() {
    if (m_iRenewals >= kMaxRenewals) return false;
    ++m_iRenewals;
    return true;
}

// Each repeat starts with a full set of renewals; without the reset, a load that had used up its
// three would fail at the next refusal without trying a new token.
void ScenePersonalRecord::resendList() {
    m_iRenewals = 0;
    openLoadingBox(true);
    m_retry.watch(this);
    if (isFavourites())
        sendFavouritesRequest();
    else
        sendRecordsRequest();
}

void ScenePersonalRecord::listFailed() {
    // The stored list may have been emptied since the last reload. The table has to drop its old
    // rows, or their buttons would point at videos that are no longer there.
    if (stage::TableView* table = m_pTable.get()) table->reloadData();
    // Asked again a few times, paced; then the loading box goes and the view says so.
    m_retry.onFailure(this, [this] { resendList(); });
}

void ScenePersonalRecord::onTouchesBegan(const std::vector<stage::Touch*>&) {
    m_retry.onTouch(this, [this] { resendList(); });
}

void ScenePersonalRecord::onListVideoFavoriteDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                  const std::string&) {
    const std::string code = statusCode(json);
    // A request can succeed and still carry a refused auth token. This is tested before the
    // ordinary success below, which would otherwise take the refusal for an empty list and tell
    // the member there are no favourites.
    if (state == API_STATE_SUCCESS && code == kAuthTokenRefused) {
        if (!renewalLeft()) return listFailed();
        doGetAuthToken();
        return;
    }
    if (state == API_STATE_SUCCESS) {
        m_iRenewals = 0;
        m_retry.onSuccess(this);
        // The selected indexes belong to the list as it was. They go before the reload, because
        // showMode() marks the redrawn tiles from them.
        clearSelection();
        openLoadingBox(false);
        if (stage::TableView* table = m_pTable.get()) table->reloadData();
        listArrived();
        // shownCount() looks at the section open now, which may have changed while the request was
        // out. The second test keeps the favourites message from appearing over the play records.
        if (shownCount() == 0 && isFavourites())
            AlertMgr::shared()->showAlert(kFavouritesTitle, kFavouritesEmpty, std::string(), {});
        return;
    }
    // A failed request that names a refused token renews just that token and then sends only the
    // list request again, without emptying the list or fetching the other token.
    if ((code == kAccessTokenRefused || code == kAuthTokenRefused) && renewalLeft()) {
        openLoadingBox(true);
        if (code == kAccessTokenRefused)
            requestAccessToken(frameScene(), {this, &ScenePersonalRecord::reGetAccessTokenThenListVideoFavorite});
        else
            requestAuthToken(frameScene(), {this, &ScenePersonalRecord::reGetAuthTokenThenListVideoFavorite});
        return;
    }
    listFailed();
}

// When the last video has been deleted in edit mode, the list comes back empty and the frame is
// told false although m_bEdit is still set.
void ScenePersonalRecord::listArrived() {
    // The frame's edit button follows the list: unavailable while it is empty.
    if (MainFrame* frame = getMainFrame()) frame->setEdit(isEditMode() && hasRecords());
}

void ScenePersonalRecord::onListPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                               const std::string&) {
    // The box is closed and the table redrawn before the outcome is known, so a branch that sends
    // another request has to open the box again.
    openLoadingBox(false);
    if (stage::TableView* table = m_pTable.get()) table->reloadData();
    const std::string code = statusCode(json);
    if (state == API_STATE_SUCCESS) {
        // As with the favourites, the refusal must be caught before the success path, or it would
        // count as an empty list and reset the renewals.
        if (code == kAuthTokenRefused) {
            if (!renewalLeft()) return listFailed();
            openLoadingBox(true);
            doGetAuthToken();
            return;
        }
        m_iRenewals = 0;
        m_retry.onSuccess(this);
        listArrived();
        if (shownCount() == 0) AlertMgr::shared()->showAlert(kRecordsTitle, kRecordsEmpty, std::string(), {});
        return;
    }
    if ((code == kAccessTokenRefused || code == kAuthTokenRefused) && renewalLeft()) {
        openLoadingBox(true);
        if (code == kAccessTokenRefused)
            requestAccessToken(frameScene(), {this, &ScenePersonalRecord::reGetAccessTokenThenListPlayRecord});
        else
            requestAuthToken(frameScene(), {this, &ScenePersonalRecord::reGetAuthTokenThenListPlayRecord});
        return;
    }
    listFailed();
}

// A renewal that fails counts as a failed list, so it enters the paced repeats instead of leaving
// the loading box waiting for an answer.
void ScenePersonalRecord::reGetAuthTokenThenListVideoFavorite(API_STATE_TOKEN_DEF state, const Json::Value&,
                                                              const std::string&) {
    if (state == API_STATE_SUCCESS) sendFavouritesRequest(); else listFailed();
}

void ScenePersonalRecord::reGetAccessTokenThenListVideoFavorite(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                                const std::string& tag) {
    // The base class handles the token answer first, because the repeat reads the access token
    // from the data manager at the moment it is sent.
    SceneBase::onGetAccessTokenDone(state, json, tag);
    if (state == API_STATE_SUCCESS) sendFavouritesRequest(); else listFailed();
}

void ScenePersonalRecord::reGetAuthTokenThenListPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value&,
                                                           const std::string&) {
    if (state == API_STATE_SUCCESS) sendRecordsRequest(); else listFailed();
}

void ScenePersonalRecord::reGetAccessTokenThenListPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                             const std::string& tag) {
    SceneBase::onGetAccessTokenDone(state, json, tag);
    if (state == API_STATE_SUCCESS) sendRecordsRequest(); else listFailed();
}

// -- Deleting -------------------------------------------------------------------------------

void ScenePersonalRecord::doDeleteFavor() {
    if (m_bDeleting || m_vecSelectedCodes.empty()) return;
    // The deletion works on this copy, so a toggle touched while the request or a token renewal is
    // under way does not change what a repeat sends.
    m_vecDeletingCodes = m_vecSelectedCodes;
    m_iRenewals = 0;
    sendDeletion();
}

// Both entry points can share one body because sendDeletion() picks the service by the current
// section.
void ScenePersonalRecord::doDeleteRecord() { doDeleteFavor(); }

// Runs for the first attempt and again after each token renewal, with the same codes but with the
// tokens read afresh.
void ScenePersonalRecord::sendDeletion() {
    DataManager* dm = data();
    if (!dm) return;
    m_bDeleting = true;
    openLoadingBox(true);
    long sent = 0;
    if (isFavourites())
        sent = ZADUDAV::UserFavorite::doDelVideoFavorite(true, frameScene(), {this, &ScenePersonalRecord::onDelPlayFavorDone},
                                                         dm->m_strAccessToken, dm->m_strAuthToken, m_vecDeletingCodes);
    else
        sent = ZADUDAV::UserPlayRecord::doDelPlayRecord(true, frameScene(), {this, &ScenePersonalRecord::onDelPlayRecordDone},
                                                        dm->m_strAccessToken, dm->m_strAuthToken, m_vecDeletingCodes);
    // Nothing went out, so the flag is released here; left set, it would make doDeleteFavor()
    // ignore later confirmations. The selection is kept, so the member can confirm again.
    if (sent == 0) {
        m_bDeleting = false;
        openLoadingBox(false);
    }
}

// Handles the answers for both lists; the play records callback passes its answer on to here. The
// failed token renewals of a deletion also end up here.
void ScenePersonalRecord::onDelPlayFavorDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string&) {
    const std::string code = statusCode(json);
    if (state == API_STATE_SUCCESS) {
        m_bDeleting = false;
        m_vecDeletingCodes.clear();
        m_iRenewals = 0;
        if (code == kAuthTokenRefused) {
            // The list is loaded again with a new token; the deletion is not repeated.
            doGetAuthToken();
            return;
        }
        // The selected videos are gone and the indexes of the rest have shifted, so the old
        // selection must not carry over to the reloaded list.
        clearSelection();
        openLoadingBox(true);
        loadList();
        return;
    }
    // m_bDeleting stays set during the renewal, so a second confirmation is ignored until the
    // repeated deletion has been answered.
    if ((code == kAccessTokenRefused || code == kAuthTokenRefused) && renewalLeft()) {
        if (code == kAccessTokenRefused)
            requestAccessToken(frameScene(), {this, isFavourites() ? &ScenePersonalRecord::reGetAccessTokenThenDelPlayFavor
                                                                   : &ScenePersonalRecord::reGetAccessTokenThenDelPlayRecord});
        else
            requestAuthToken(frameScene(), {this, isFavourites() ? &ScenePersonalRecord::reGetAuthTokenThenDelPlayFavor
                                                                 : &ScenePersonalRecord::reGetAuthTokenThenDelPlayRecord});
        return;
    }
    // The deletion failed for good: nothing was deleted, the selection stays for another try.
    m_bDeleting = false;
    openLoadingBox(false);
}

void ScenePersonalRecord::onDelPlayRecordDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag) {
    onDelPlayFavorDone(state, json, tag);
}

void ScenePersonalRecord::reGetAuthTokenThenDelPlayFavor(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                         const std::string& tag) {
    if (state == API_STATE_SUCCESS) return sendDeletion();
    // A failed renewal is reported as a failed deletion together with the token answer's own json.
    // If that names a refused token and renewals are left, another is tried; otherwise the
    // deletion ends and the loading box closes.
    onDelPlayFavorDone(API_STATE_REQUEST_FAIL, json, tag);
}

void ScenePersonalRecord::reGetAccessTokenThenDelPlayFavor(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                           const std::string& tag) {
    // As with the lists, the base class takes the token answer before sendDeletion() reads the
    // access token again.
    SceneBase::onGetAccessTokenDone(state, json, tag);
    if (state == API_STATE_SUCCESS) return sendDeletion();
    onDelPlayFavorDone(API_STATE_REQUEST_FAIL, json, tag);
}

void ScenePersonalRecord::reGetAuthTokenThenDelPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                          const std::string& tag) {
    reGetAuthTokenThenDelPlayFavor(state, json, tag);
}

void ScenePersonalRecord::reGetAccessTokenThenDelPlayRecord(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                            const std::string& tag) {
    reGetAccessTokenThenDelPlayFavor(state, json, tag);
}

// -- Modes ----------------------------------------------------------------------------------

void ScenePersonalRecord::clearSelection() {
    // The two vectors run in parallel: entry n of the codes belongs to entry n of the indexes.
    // They must be filled, shortened and cleared together.
    m_vecSelectedCodes.clear();
    m_vecSelectedIndexes.clear();
}

// setEditMode() only stores the flag; the tiles swap their buttons when the table is redrawn, so
// this has to follow a change of mode. The selection is dropped even when there is no table.
void ScenePersonalRecord::refreshTableView() {
    clearSelection();
    stage::TableView* table = m_pTable.get();
    if (!table) return;
    // Saved before the reload and put back without animation, so the list does not jump if
    // reloading moves it.
    const stage::Point offset = table->getContentOffset();
    table->reloadData();
    table->setContentOffset(offset, false);
}

// -- Table ----------------------------------------------------------------------------------

stage::Size ScenePersonalRecord::cellSizeForTable(stage::TableView*) { return m_grid.cellSize(); }

// The table counts rows, not videos: at three posters a row, 7 videos take 3 rows.
int ScenePersonalRecord::numberOfCellsInTableView(stage::TableView*) { return PosterGrid::rowCount(shownCount()); }

stage::TableViewCell* ScenePersonalRecord::tableCellAtIndex(stage::TableView* table, int row) {
    DataManager* dm = data();
    const ListVideo* list = shownList();
    const bool favourites = isFavourites();
    // The picture callback is fixed by the section at the time of asking, so a picture that
    // arrives late can be recognised as belonging to a section since left.
    PosterGrid::ImageRequest images{frameScene(),
                                    favourites ? ResourceCallback(this, &ScenePersonalRecord::onGetImageDoneInFavor)
                                               : ResourceCallback(this, &ScenePersonalRecord::onGetImageDoneInRecord),
                                    dm ? dm->m_strAccessToken : std::string()};
    stage::TableViewCell* cell = m_grid.cellAtRow(
        table, row,
        [list](int i, PosterGrid::Poster& poster) {
            // The last row may be only partly filled. With 7 videos it holds index 6, and for 7
            // and 8 this returns false, meaning there is no poster to show.
            if (!list || i < 0 || i >= static_cast<int>(list->items.size())) return false;
            const VideoItem& video = list->items[static_cast<std::size_t>(i)];
            poster.imageCode = video.getPosterImgCode();
            poster.caption = video.videoname;
            return true;
        },
        images);
    // Done for each cell handed out, since a cell that served another row would still show that
    // row's selection or the earlier mode.
    showMode(cell, row);
    return cell;
}

// Each tile gets both buttons, one for each mode; showMode() decides which is visible. The button
// handlers hold the view weakly, so a press does nothing once the view is gone.
void ScenePersonalRecord::decorateTile(stage::Sprite* tile, int column) {
    stage::WeakRef<ScenePersonalRecord> weak(this);
    TileButton::add(tile, column, kPlayTagUnit, kPlayPicture, this, [weak](stage::Ref* sender, stage::ControlEvent e) {
        if (ScenePersonalRecord* self = weak.get()) self->buttonCallback(sender, e);
    });
    TileButton::add(tile, column, kToggleTagUnit, kToggleOff, this, [weak](stage::Ref* sender, stage::ControlEvent e) {
        if (ScenePersonalRecord* self = weak.get()) self->toggleButtonCallback(sender, e);
    });
}

void ScenePersonalRecord::showMode(stage::TableViewCell* cell, int row) {
    for (int k = 0; k < PosterGrid::kColumns; ++k) {
        stage::Sprite* tile = PosterGrid::tileAt(cell, k);
        if (!tile) continue;
        auto* play = dynamic_cast<stage::ControlButton*>(tile->getChildByTag(partTag(k, kPlayTagUnit)));
        auto* toggle = dynamic_cast<stage::ControlButton*>(tile->getChildByTag(partTag(k, kToggleTagUnit)));
        if (play) play->setVisible(!m_bEdit);
        if (!toggle) continue;
        toggle->setVisible(m_bEdit);
        // The selection is kept by list index in the view, not in the button, so a chosen tile
        // that scrolls away is marked again when its row is rebuilt.
        const int index = PosterGrid::itemIndex(row, k);
        const bool chosen =
            std::find(m_vecSelectedIndexes.begin(), m_vecSelectedIndexes.end(), index) != m_vecSelectedIndexes.end();
        // The flag and the picture must change together: the picture is what the member sees, but
        // toggleButtonCallback() decides by the flag.
        toggle->setSelected(chosen);
        setButtonSpriteByFile(toggle, chosen ? kToggleOn : kToggleOff, stage::ControlState::Normal);
    }
}

void ScenePersonalRecord::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    if (cell) m_iTouchedRow = cell->getIdx();
}

void ScenePersonalRecord::onGetImageDoneInFavor(bool success, CallbackValue& value) {
    DataManager* dm = data();
    // A picture asked for under the favourites is dropped once another section is open, because
    // the table's rows then stand for other videos.
    if (dm && dm->m_iSectionIndex == kSectionFavourites) PosterGrid::pictureArrived(m_pTable.get(), success, value);
}

void ScenePersonalRecord::onGetImageDoneInRecord(bool success, CallbackValue& value) {
    DataManager* dm = data();
    if (dm && dm->m_iSectionIndex == kSectionRecords) PosterGrid::pictureArrived(m_pTable.get(), success, value);
}

// -- Buttons --------------------------------------------------------------------------------

bool ScenePersonalRecord::touchScrolled() const {
    const stage::TableView* table = m_pTable.get();
    return table && table->isTouchMoved();
}

void ScenePersonalRecord::buttonCallback(stage::Ref* sender, stage::ControlEvent) {
    const int index = TileButton::listIndexOf(sender);
    const ListVideo* list = shownList();
    // The index is checked against the list as it is now, which may have shrunk or been emptied by
    // a load since the button was drawn.
    if (touchScrolled() || !list || index < 0 || index >= static_cast<int>(list->items.size())) return;
    // While the play flow is still working on an earlier press, further presses are ignored and
    // the remembered index stays as it was.
    if (m_playFlow->isBusy()) return;
    m_iSelectedIndex = index;
    const VideoItem& video = list->items[static_cast<std::size_t>(index)];
    CataloguePlayFlow::Request request;
    request.fileKey = video.getVideoFile(kMainFile).filekey;
    request.bitrate = CataloguePlayFlow::Bitrate::Swapped;
    request.videoName = video.videoname;
    request.videoCode = video.videocode;
    request.videoCount = 0;
    // The playlist is the whole shown list in its order, the chosen video included, copied as
    // codes and names so that it does not depend on the list staying loaded.
    for (const VideoItem& item : list->items) request.playlist.push_back({item.videocode, item.videoname});
    request.channels = CataloguePlayFlow::Channels::All;
    // What the member is told about a video that has been taken down: the text asks them to remove
    // it through edit mode.
    request.withdrawnTitle = kWithdrawnTitle;
    request.withdrawnText = kWithdrawnText;
    m_playFlow->play(std::move(request));
}

void ScenePersonalRecord::toggleButtonCallback(stage::Ref* sender, stage::ControlEvent) {
    const int index = TileButton::listIndexOf(sender);
    const ListVideo* list = shownList();
    auto* toggle = dynamic_cast<stage::ControlButton*>(sender);
    if (touchScrolled() || !toggle || !list || index < 0 || index >= static_cast<int>(list->items.size())) return;
    m_iSelectedIndex = index;
    // The deletion is sent the code held by the main file entry, whereas playing uses the code of
    // the video itself.
    const std::string code = list->items[static_cast<std::size_t>(index)].getVideoFile(kMainFile).videocode;
    if (toggle->isSelected()) {
        toggle->setSelected(false);
        setButtonSpriteByFile(toggle, kToggleOff, stage::ControlState::Normal);
        const auto at = std::find(m_vecSelectedIndexes.begin(), m_vecSelectedIndexes.end(), index);
        if (at != m_vecSelectedIndexes.end()) {
            // The position in the index vector also finds the code. With indexes 4, 0, 7,
            // switching off video 0 gives position 1, so the second code and the second index go.
            // The code is erased first because erasing the index makes the iterator invalid.
            m_vecSelectedCodes.erase(m_vecSelectedCodes.begin() + (at - m_vecSelectedIndexes.begin()));
            m_vecSelectedIndexes.erase(at);
        }
    } else {
        toggle->setSelected(true);
        setButtonSpriteByFile(toggle, kToggleOn, stage::ControlState::Normal);
        // Both are appended in the same step, which keeps the vectors parallel; their order is the
        // order of touching, not that of the list.
        m_vecSelectedCodes.push_back(code);
        m_vecSelectedIndexes.push_back(index);
    }
}
