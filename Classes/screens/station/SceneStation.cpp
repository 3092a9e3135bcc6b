/*
 * Draws the catalogue for the section held in the data manager and fetches that section's list
 * when it is empty. Entry turns the section number into a category code, and nearly every later
 * choice (which request, which list, genres or posters) is made from that code. doApiResultDone()
 * either draws or hands over to checkViewData(), whose requests all end in onListDone(), which
 * draws, renews the token or repeats. The movie section skips the list and draws fixed genre
 * tiles, whose pictures are requested separately. A tap joins the column from the touch start with
 * the row from the table.
 */
#include "Classes/screens/station/SceneStation.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/FUtils.h"
#include "Classes/screens/frame/FrameNavigation.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/ListPlace.h"
#include "Classes/screens/station/MovieTypes.h"
#include "Classes/screens/station/StationRequests.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/input/Touch.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TableViewCell.h"

namespace {

constexpr const char* kHotCategory = "sh000003";
// The hot section's list is stored under this key and not under its category code, so every lookup
// of it has to translate one into the other.
constexpr const char* kHotList = "HOT";
constexpr const char* kMovieCategory = "movie";
constexpr const char* kConcertCategory = "concert";
constexpr const char* kAccessTokenRefused = "EA001";
// The table stands this much lower than the view.
constexpr float kTableDrop = 2.f;
// What the view says when a section keeps answering without videos.
constexpr const char* kEmptyText = "這個頻道目前沒有影片\n請輕觸畫面重試";

// The genre grid's captions in Big5, by row and column.
constexpr const char* kGenreCaptionsBig5[SceneStation::kGenreRows][PosterGrid::kColumns] = {
    {"\xB1\x6A\xC0\xC9\xB9\x71\xBC\x76", "\xBC\x40\xB1\xA1\xB9\x71\xBC\x76", "\xA4\xE5\xC3\xC0\xB7\x52\xB1\xA1"},
    {"\xAE\xA3\xA9\xC6\xC5\xE5\xAE\xAA", "\xAC\xEC\xA4\xDB\xB0\xCA\xA7\x40", "\xB3\xDF\xBC\x40\xBA\x71\xBB\x52"},
    {"\xB9\x42\xB0\xCA\xAB\x43\xAC\x4B", "\xAE\x61\xAE\x78\xB7\xC5\xC4\xC9", "\xAC\xF6\xBF\xFD\xA4\xF9"},
};

// Maps section numbers to category codes, for example 14 to "concert". A category other than the
// hot, movie and concert ones is treated as a list of series, so a row added here with a new code
// is fetched and drawn that way.
const struct {
    int section;
    const char* category;
} kSections[] = {{10, kHotCategory}, {11, "drama"},  {12, kMovieCategory}, {13, "entertainment"},
                 {14, kConcertCategory}, {15, "anime"}, {16, "life"},        {17, "family"}};

int sizeOf(const std::vector<VideoItem>& items) { return static_cast<int>(items.size()); }
int sizeOf(const std::vector<VideoEpisode>& items) { return static_cast<int>(items.size()); }

}  // namespace

// -- Creation -------------------------------------------------------------------------------

SceneStation* SceneStation::create() {
    auto* view = new SceneStation();
    return stage::autoreleasedOrNull(view, view->init());
}

bool SceneStation::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    m_iTouchedColumn = -1;
    return true;
}

std::string SceneStation::categoryOfSection(int section) {
    for (const auto& entry : kSections)
        if (entry.section == section) return entry.category;
    return std::string();
}

std::string SceneStation::genreCaption(int row, int column) {
    // Both bounds are tested before the table is indexed; row 3 or column -1 gives an empty
    // caption.
    if (row < 0 || row >= kGenreRows || column < 0 || column >= PosterGrid::kColumns) return std::string();
    return FUtils::String::AnsiToUtf8(kGenreCaptionsBig5[row][column]);
}

// -- Entry ----------------------------------------------------------------------------------

void SceneStation::onEnterTransitionDidFinish() {
    // The layer's own entry only: the data check follows the section below.
    FBaseScene::onEnterTransitionDidFinish();
    DataManager* dm = data();
    if (!dm) return;
    // A column left from the previous section must not combine with a row of the new one.
    m_iTouchedColumn = -1;
    // A new section starts with a fresh count of repeats and without the old message.
    m_retry.onSuccess(this);
    // The section changes in place: its name in the top bar follows.
    setTopLayer();
    setTopTitleCenter(VexoSceneMain::viewTitle(VexoSceneMain::kViewStation, dm->m_iSectionIndex));
    const std::string category = categoryOfSection(dm->m_iSectionIndex);
    // A section number outside the table leaves the previous category code in place.
    if (!category.empty()) dm->m_strCategoryCode = category;
    // An empty type code means no genre has been picked yet; tableCellTouched() relies on this to
    // open the category view.
    if (dm->m_iSectionIndex == kSectionMovie) {
        dm->m_strCategoryCode = kMovieCategory;
        dm->m_strTypeCode.clear();
    }
    // The table shows the new section's list at once, empty while it is asked for, never
    // the last section's posters under the new section's selection.
    if (stage::TableView* table = m_pTableView.get()) table->reloadData();
    // The grid is drawn first with the pictures already known, and the news pictures are requested
    // afterwards; their answer reloads the table.
    if (dm->m_iSectionIndex == kSectionMovie) {
        doApiResultDone();
        requestNewsImages();
        return;
    }
    doApiResultDone();
    // Reached only by sections other than the movies, which returned above, so entering the movie
    // section does not open the overlay.
    if (firstUse())
        if (MainFrame* frame = getMainFrame()) frame->OpenInstroMenu(true);
}

// Gates the answer handlers: once another view number is set, a late list, token or picture answer
// should not redraw this one.
bool SceneStation::isCurrent() const {
    DataManager* dm = data();
    return dm && dm->m_iViewIndex == VexoSceneMain::kViewStation;
}

// Tests the category code and not the section number, so it agrees with itemCount() and
// checkViewData(), which read the same code.
bool SceneStation::isMovieSection() const {
    DataManager* dm = data();
    return dm && dm->m_strCategoryCode == kMovieCategory;
}

void SceneStation::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

// Reloads the existing table or builds the first one, then puts back the remembered scroll place.
// The place comes last because the table needs its rows first.
void SceneStation::buildOrReload() {
    if (stage::TableView* table = m_pTableView.get()) {
        table->reloadData();
    } else {
        setMainLayout();
    }
    ListPlace::restore(data(), m_pTableView.get());
}

void SceneStation::doApiResultDone() {
    if (!isCurrent()) return;
    // The movie section draws even with a count of 0, because its tiles are the fixed genres and
    // not entries of a list.
    if (!isMovieSection() && itemCount() == 0) {
        checkViewData();
        return;
    }
    openLoadingBox(false);
    buildOrReload();
}

// Picks the request from the category code: the hot list, videos for movies and concerts, series
// for the rest. It does nothing when the list already has entries, so it can be called again after
// a pause or a token renewal.
void SceneStation::checkViewData() {
    DataManager* dm = data();
    if (!dm || itemCount() > 0) return;
    const std::string& code = dm->m_strCategoryCode;
    if (code == kHotCategory) {
        doListVideoHot();
    } else if (code == kMovieCategory || code == kConcertCategory) {
        doListVideoOther();
    } else {
        doListEpisodeByCategory();
    }
}

// -- Fetches --------------------------------------------------------------------------------

void SceneStation::doListVideoHot() {
    DataManager* dm = data();
    // The [] lookup creates the entry if it is missing; itemCount() counts such an empty entry as
    // 0, just like a missing one.
    if (!dm || !dm->m_mapVideoByCategory[kHotList].items.empty()) return;
    dm->m_mapVideoByCategory[kHotList].clear();
    openLoadingBox(true);
    m_retry.watch(this);
    StationRequests::hotList(getScene(), {this, &SceneStation::onGetListVideoHotDone});
}

void SceneStation::doListVideoOther() {
    DataManager* dm = data();
    // Guards against asking twice for a list that is already filled. The key is the current
    // category code, so movies and concerts keep separate lists.
    if (!dm || !dm->m_mapVideoByCategory[dm->m_strCategoryCode].items.empty()) return;
    dm->m_mapVideoByCategory[dm->m_strCategoryCode].clear();
    openLoadingBox(true);
    m_retry.watch(this);
    StationRequests::videosOfCategory(getScene(), {this, &SceneStation::onGetListVideoOtherDone},
                                      dm->m_strCategoryCode);
}

void SceneStation::doListEpisodeByCategory() {
    DataManager* dm = data();
    // Series live in their own map, apart from the videos, because their entries are of another
    // type.
    if (!dm || !dm->m_mapEpisodeByCategory[dm->m_strCategoryCode].items.empty()) return;
    dm->m_mapEpisodeByCategory[dm->m_strCategoryCode].clear();
    openLoadingBox(true);
    m_retry.watch(this);
    StationRequests::episodesOfCategory(getScene(), {this, &SceneStation::onGetListEpisodeByCategoryDone},
                                        dm->m_strCategoryCode);
}

void SceneStation::onGetListVideoHotDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    onListDone(state, json);
}

void SceneStation::onGetListVideoOtherDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    onListDone(state, json);
}

void SceneStation::onGetListEpisodeByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                  const std::string&) {
    onListDone(state, json);
}

// The common end of the three list requests. It judges by what the data manager now holds for the
// current category, not by the state alone: a successful answer that leaves the list empty counts
// as a failure and is repeated.
void SceneStation::onListDone(API_STATE_TOKEN_DEF state, const Json::Value& json) {
    if (!isCurrent()) return;
    if (itemCount() > 0) {
        m_retry.onSuccess(this);
        openLoadingBox(false);
        buildOrReload();
        return;
    }
    // Only a failed answer is tested for the refused token. A refusal needs a new token first,
    // since repeating with the old one would be refused again.
    if (state != API_STATE_SUCCESS && statusCode(json) == kAccessTokenRefused) {
        m_retry.onRefusal(this, [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &SceneStation::reGetAccessTokenThencheckViewData});
        });
        return;
    }
    // A failure, or an answer without videos: asked again after a pause, a few times.
    m_retry.onFailure(this, [this] { checkViewData(); }, state == API_STATE_SUCCESS ? kEmptyText : ListRetry::kFailureText);
}

// One handler serves all three list requests, because checkViewData() picks the right one again
// from the category code.
void SceneStation::reGetAccessTokenThencheckViewData(API_STATE_TOKEN_DEF state, const Json::Value&,
                                                     const std::string&) {
    if (state == API_STATE_SUCCESS) {
        checkViewData();
        return;
    }
    m_retry.onFailure(this, [this] { checkViewData(); });
}

void SceneStation::askAgain() {
    if (!isMovieSection()) {
        checkViewData();
        return;
    }
    // The movie section's genres are fixed; what failed there is their news pictures.
    openLoadingBox(true);
    requestNewsImages();
}

void SceneStation::requestNewsImages() {
    StationRequests::newsImages(getScene(), {this, &SceneStation::onGetListNewsImageDone});
}

void SceneStation::onGetListNewsImageDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    if (!isCurrent()) return;
    // The new pictures are read from the data manager's news map by genreAt() during the reload,
    // not from the answer here.
    if (state == API_STATE_SUCCESS) {
        openLoadingBox(false);
        if (stage::TableView* table = m_pTableView.get()) table->reloadData();
        ListPlace::restore(data(), m_pTableView.get());
        return;
    }
    if (statusCode(json) == kAccessTokenRefused) {
        // Renewed a few times at most; the genre tiles keep their placeholders after that.
        m_retry.onRefusal(this, [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &SceneStation::reGetAccessTokenThenListNewsImage});
        });
    }
}

void SceneStation::reGetAccessTokenThenListNewsImage(API_STATE_TOKEN_DEF state, const Json::Value&,
                                                     const std::string&) {
    // The view may have changed while the token was being renewed; then the pictures are not asked
    // for again.
    if (isCurrent() && state == API_STATE_SUCCESS) requestNewsImages();
}

void SceneStation::onGetImageDone(bool success, CallbackValue& value) {
    if (isCurrent()) PosterGrid::pictureArrived(m_pTableView.get(), success, value);
}

// -- Table ----------------------------------------------------------------------------------

void SceneStation::setMainLayout() {
    stage::TableView* table = PosterGrid::createBetweenBars(this, this, kTableDrop);
    if (!table) return;
    addChild(table);
    m_pTableView = table;
}

// Counts with find() and not [], so that counting adds no empty entries to the maps. The branches
// must match those in posterAt(), which trusts this count for its lookups.
int SceneStation::itemCount() const {
    DataManager* dm = data();
    if (!dm) return 0;
    const std::string& code = dm->m_strCategoryCode;
    if (code == kHotCategory) {
        auto it = dm->m_mapVideoByCategory.find(kHotList);
        return it == dm->m_mapVideoByCategory.end() ? 0 : sizeOf(it->second.items);
    }
    if (code == kMovieCategory || code == kConcertCategory) {
        auto it = dm->m_mapVideoByCategory.find(code);
        return it == dm->m_mapVideoByCategory.end() ? 0 : sizeOf(it->second.items);
    }
    auto it = dm->m_mapEpisodeByCategory.find(code);
    return it == dm->m_mapEpisodeByCategory.end() ? 0 : sizeOf(it->second.items);
}

bool SceneStation::posterAt(int index, PosterGrid::Poster& poster) const {
    DataManager* dm = data();
    // This bound makes the at() and items[i] below valid: a count above 0 means the entry exists.
    // With 7 entries, indices 7 and 8 of the last row are turned away.
    if (!dm || index < 0 || index >= itemCount()) return false;
    const std::string& code = dm->m_strCategoryCode;
    const std::size_t i = static_cast<std::size_t>(index);
    if (code == kHotCategory || code == kMovieCategory || code == kConcertCategory) {
        // The hot category is translated to its list key here as well; the other codes are keys
        // themselves.
        const VideoItem& video = dm->m_mapVideoByCategory.at(code == kHotCategory ? kHotList : code).items[i];
        poster = {video.getPosterImgCode(), video.videoname};
        return true;
    }
    const VideoEpisode& episode = dm->m_mapEpisodeByCategory.at(code).items[i];
    poster = {episode.getPosterImgCode(), episode.episodename};
    return true;
}

bool SceneStation::genreAt(int index, PosterGrid::Poster& poster) const {
    DataManager* dm = data();
    // Index 7 gives row 2, column 1, and index 9 gives row 3, which is rejected. Division
    // truncates towards zero, so -1 would give row 0; the separate test for a negative index is
    // what stops it.
    const int row = index / PosterGrid::kColumns;
    if (!dm || index < 0 || row >= kGenreRows) return false;
    const std::string typeCode = movieTypeAt(dm->m_jsonMovieSetting, index).code;
    auto image = dm->m_mapNewsImage.find(typeCode);
    poster.caption = genreCaption(row, index % PosterGrid::kColumns);
    // Captions come from the fixed table and pictures from the news map, so a genre without a
    // picture still gets its caption.
    poster.imageCode = image == dm->m_mapNewsImage.end() ? std::string() : image->second;
    return true;
}

stage::Size SceneStation::cellSizeForTable(stage::TableView*) { return m_grid.cellSize(); }

int SceneStation::numberOfCellsInTableView(stage::TableView*) {
    // The genre rows are fixed, so the table's height does not depend on how many genres the
    // properties file lists.
    return isMovieSection() ? kGenreRows : PosterGrid::rowCount(itemCount());
}

stage::TableViewCell* SceneStation::tableCellAtIndex(stage::TableView* table, int idx) {
    if (isMovieSection()) return getCellByMovie(table, idx);
    DataManager* dm = data();
    // The grid asks for each tile through this callback, so the same drawing code serves videos
    // and series alike.
    return m_grid.cellAtRow(table, idx, [this](int i, PosterGrid::Poster& p) { return posterAt(i, p); },
                            {getScene(), {this, &SceneStation::onGetImageDone}, dm ? dm->m_strAccessToken : ""});
}

stage::TableViewCell* SceneStation::getCellByMovie(stage::TableView* table, int idx) {
    DataManager* dm = data();
    return m_grid.cellAtRow(table, idx, [this](int i, PosterGrid::Poster& p) { return genreAt(i, p); },
                            {getScene(), {this, &SceneStation::onGetImageDone}, dm ? dm->m_strAccessToken : ""});
}

// -- Touches --------------------------------------------------------------------------------

bool SceneStation::firstUse() {
    // An empty stored value means first use, so whatever dismissFirstUse() stores must not be
    // empty. The flag is in the user defaults, not in a member, and so outlasts this view.
    return stage::UserDefault::getInstance().getStringForKey(SettingsKeys::kVexoStationFirstEnter).empty();
}

void SceneStation::dismissFirstUse() {
    if (MainFrame* frame = getMainFrame()) frame->OpenInstroMenu(false);
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.setStringForKey(SettingsKeys::kVexoStationFirstEnter, SettingsKeys::kFirstEnterDone);
    // Written out at once, so the overlay does not return if the app ends abruptly.
    store.flush();
}

void SceneStation::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (touches.empty()) return;
    // While the retry helper takes the touch, it only asks again; no tile is shaded.
    if (m_retry.onTouch(this, [this] { askAgain(); })) return;
    m_iTouchedColumn = PosterGrid::columnAt(convertToNodeSpace(touches.front()->getLocation()));
    m_press.pressColumn(m_iTouchedColumn);
}

void SceneStation::scrollViewDidScroll(stage::ScrollView*) {
    // The stored flag ends this by itself: after the first dismissal firstUse() is false and
    // further scrolling does nothing here.
    if (firstUse()) dismissFirstUse();
}

void SceneStation::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) { m_press.pressRow(cell); }

void SceneStation::tableCellUnhighlight(stage::TableView*, stage::TableViewCell*) { m_press.release(); }

// Turns the row and the recorded column into a list index, stores the choice in the data manager
// and replaces the frame. Nothing is stored until the index has passed its range check.
void SceneStation::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    DataManager* dm = data();
    if (!dm || !cell) return;
    if (firstUse()) {
        // The first touch after a fresh install only takes the overlay away.
        dismissFirstUse();
        return;
    }
    if (m_iTouchedColumn < 0) return;
    const int i = PosterGrid::itemIndex(cell->getIdx(), m_iTouchedColumn);
    const std::string code = dm->m_strCategoryCode;
    if (code == kMovieCategory) {
        // The nine genre tiles have indices 0 to 8, and itemCount() says nothing about them, so
        // they have their own limit.
        if (i > 8) return;
    } else if (i >= itemCount()) {
        return;
    }
    dm->m_iSelectedIndex = i;
    dm->m_iTouchedIndex = i;
    // Saves the scroll place while the table still exists; buildOrReload() restores it on return.
    ListPlace::remember(dm, m_pTableView.get());
    if (code == kMovieCategory && dm->m_strTypeCode.empty()) {
        dm->m_iViewIndex = VexoSceneMain::kViewCategory;
        // Uses the same position as genreAt(), so the chosen genre is the one whose picture the
        // tile shows.
        dm->m_strTypeCode = movieTypeAt(dm->m_jsonMovieSetting, i).code;
        openLoadingBox(true);
        FrameNavigation::replaceFrame(this);
        return;
    }
    // Posters end up here, and so does a movie tile when a type code is already set.
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    FrameNavigation::replaceFrame(this);
}
