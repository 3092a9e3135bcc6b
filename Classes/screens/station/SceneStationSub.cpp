/*
 * Plays a single video or a series and shows its description, with an episode table for a series.
 * Entry first makes sure DataManager holds the list that the section needs; a missing list is
 * requested, and a pushed video or episode is looked up by code. The single path then fetches the
 * video's record and a token, while the series path fetches a token and the episode's videos, and
 * both hand a request to m_playFlow. DataManager's selected index is shared state whose meaning
 * changes: it names the series until its videos arrive, and the shown position afterwards. In
 * reversed sections that position differs from the index in the list.
 */
#include "Classes/screens/station/SceneStationSub.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/ZADUDAVVideo.h"
#include "Classes/platform/Facebook.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/Player.h"
#include "Classes/screens/frame/FrameNavigation.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "Classes/screens/station/StationRequests.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

// This code recognises the hot category, but its videos are stored in the map under kHotList, so
// the two are not interchangeable.
constexpr const char* kHotCategory = "sh000003";
constexpr const char* kHotList = "HOT";
constexpr const char* kConcertCategory = "concert";
constexpr const char* kMovieCategory = "movie";
constexpr const char* kAccessTokenRefused = "EA001";
// The file code used to pick a video's main file, whose file key is also what a pushed video code
// is compared with.
constexpr const char* kMainFile = "01";
constexpr const char* kBackOff = "Back btn_off.png";
constexpr const char* kBackOn = "Back btn_on.png";
constexpr const char* kShareOff = "Thumbs btn_off.png";
constexpr const char* kShareOn = "Thumbs btn_on.png";
constexpr const char* kFont = "Tahoma";
constexpr float kFontSize = 36.f;
constexpr float kPlayerDesignHeight = 360.f;
constexpr float kDesignHeight = 1136.f;
// Used for both the list row in its cell and the label in that row. The two have different
// parents, so the lookups do not collide.
constexpr int kTileTag = 1;
constexpr int kNotFoundBoxZOrder = VexoSceneMain::kBoxZOrder;

const stage::Color3B kTabSelected(109, 132, 182);
const stage::Color3B kTabUnselected(200, 200, 200);
const stage::Color4B kTileColour(200, 200, 200, 255);
const stage::Color4B kPlayerColour(0, 0, 0, 255);
const stage::Color3B kBlack(0, 0, 0);
const stage::Color3B kWhite(255, 255, 255);
const stage::Color4B kContentGround(240, 241, 245, 255);

// These numbers are compared with DataManager's section index. They decide where the video comes
// from, whether it is a single video or a series, and whether the episodes run backwards.
constexpr int kSectionFree = -1;
constexpr int kSectionHot = 10;
constexpr int kSectionDrama = 11;
constexpr int kSectionEntertainment = 13;
constexpr int kSectionAnime = 15;
constexpr int kSectionFamily = 17;

// Returns null for any index outside the list, including the -1 that stands for no selection. The
// pointer leads into the vector itself, so it must not be used after the list is cleared or
// refilled.
const VideoItem* itemAt(const std::vector<VideoItem>& items, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? &items[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// An invisible button of `size` centred on `layer`, reporting touch-up-inside to `member`.
stage::ControlButton* invisibleButtonOver(stage::ColorLayer* layer, SceneStationSub* view,
                                          void (SceneStationSub::*member)(stage::Ref*, stage::ControlEvent)) {
    stage::ControlButton* button = stage::ControlButton::create();
    const stage::Size size = layer->getContentSize();
    button->setPreferredSize(size);
    button->setPosition(size.width / 2, size.height / 2);
    button->setZoomOnTouchDown(false);
    // It says what the layer under it shows.
    button->setFocusLabel(layer->getFocusLabel());
    // The action holds the view weakly, so a press delivered after the view is gone does nothing
    // instead of calling into a dead object.
    stage::WeakRef<SceneStationSub> weak(view);
    button->addTargetWithActionForControlEvents(
        view,
        [weak, member](stage::Ref* sender, stage::ControlEvent event) {
            if (SceneStationSub* self = weak.get()) (self->*member)(sender, event);
        },
        stage::ControlEvent::TouchUpInside);
    layer->addChild(button);
    return button;
}

}  // namespace

// -- Creation -------------------------------------------------------------------------------

SceneStationSub* SceneStationSub::create() {
    auto* view = new SceneStationSub();
    return stage::autoreleasedOrNull(view, view->init());
}

bool SceneStationSub::init() {
    if (!SceneBase::init()) return false;
    // Videos of the series opened before must not appear in this one's table or be counted before
    // the new answer arrives.
    if (DataManager* dm = data()) dm->m_listEpisodeVideo.clear();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    m_strVideoName.clear();
    setTopLayer();
    setTopLayerButtonLeft(kBackOff, kBackOn);
    setTopLayerButtonRight(kShareOff, kShareOn);
    m_playFlow = CataloguePlayFlow::create(this);
    return true;
}

// Scales the player's design height to the window in whole numbers, multiplying before dividing so
// that the ratio is not lost. A height of 1136 gives 360, and 1920 gives 691200 / 1136 = 608 with
// the fraction dropped.
int SceneStationSub::playerAreaHeight(float height) {
    return static_cast<int>(height) * static_cast<int>(kPlayerDesignHeight) / static_cast<int>(kDesignHeight);
}

std::string SceneStationSub::reduceString(const std::string& text, int limit) {
    // One line, with the title's spaces as the player shows them.
    std::string compact;
    for (char c : text) compact += c == '\n' ? ' ' : c;
    // The limit counts wide characters, not bytes, so a multi-byte character is not cut in the
    // middle. With limit 5, "abcdefg" becomes "abcde..."; the dots come on top of the limit. A
    // negative limit means no shortening.
    const std::wstring wide = FUtils::String::Utf8ToWString(compact);
    if (limit < 0 || wide.size() <= static_cast<std::size_t>(limit)) return compact;
    return FUtils::String::WStringToUtf8(wide.substr(0, static_cast<std::size_t>(limit))) + "...";
}

// Pads to two digits: 7 gives "07", 12 gives "12" and 100 stays "100".
std::string SceneStationSub::tileNumber(int n) { return (n > 9 ? "" : "0") + std::to_string(n); }

// In these sections the first position shown is the last video in the list. Playback, the tables
// and the touch handling all depend on this one test, through listIndexOfPosition or directly.
bool SceneStationSub::isReversedSection(int section) {
    return section == kSectionDrama || section == kSectionAnime || section == kSectionFamily;
}

int SceneStationSub::sectionNumber() const {
    DataManager* dm = data();
    return dm ? dm->m_iSectionIndex : 0;
}

void SceneStationSub::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

// -- Origin ---------------------------------------------------------------------------------

const VideoItem* SceneStationSub::originVideo() const {
    DataManager* dm = data();
    if (!dm) return nullptr;
    const int i = dm->m_iSelectedIndex;
    // The sections handled here are the single-video ones. introText and
    // onEnterTransitionDidFinish list the same cases, and the three must stay in step: a section
    // added to only one would be entered one way and described the other.
    switch (dm->m_iSectionIndex) {
        case kSectionFree: return itemAt(dm->m_listShelfVideo.items, i);
        case kSectionHot: {
            auto it = dm->m_mapVideoByCategory.find(kHotList);
            return it == dm->m_mapVideoByCategory.end() ? nullptr : itemAt(it->second.items, i);
        }
        // Both sections keep their videos under their own category code, so one lookup serves
        // them.
        case 12:
        case 14: {
            auto it = dm->m_mapVideoByCategory.find(dm->m_strCategoryCode);
            return it == dm->m_mapVideoByCategory.end() ? nullptr : itemAt(it->second.items, i);
        }
        // The category view leaves the type code and the selected index behind when a poster is
        // touched, and they are read back here.
        case VexoSceneMain::kSectionMovieDetail: {
            auto it = dm->m_mapVideoByType.find(dm->m_strTypeCode);
            return it == dm->m_mapVideoByType.end() ? nullptr : itemAt(it->second.items, i);
        }
        default: return nullptr;
    }
}

// Valid only while the selected index still names a series. onListVideoByEpisodeDone reuses that
// index for the position inside the series, after which this would find another series or none.
const VideoEpisode* SceneStationSub::selectedEpisode() const {
    DataManager* dm = data();
    if (!dm) return nullptr;
    auto it = dm->m_mapEpisodeByCategory.find(dm->m_strCategoryCode);
    const int i = dm->m_iSelectedIndex;
    if (it == dm->m_mapEpisodeByCategory.end() || i < 0 || static_cast<std::size_t>(i) >= it->second.items.size())
        return nullptr;
    return &it->second.items[static_cast<std::size_t>(i)];
}

std::string SceneStationSub::introText() const {
    // Single videos carry their own description, and every other section shows the series' text. A
    // missing item gives an empty string, so the layout can still be built.
    switch (sectionNumber()) {
        case kSectionFree:
        case kSectionHot:
        case 12:
        case 14:
        case VexoSceneMain::kSectionMovieDetail: {
            const VideoItem* video = originVideo();
            return video ? video->description.longIntro : std::string();
        }
        default: {
            const VideoEpisode* episode = selectedEpisode();
            return episode ? episode->intro : std::string();
        }
    }
}

// -- Entry ----------------------------------------------------------------------------------

void SceneStationSub::onEnterTransitionDidFinish() {
    FBaseScene::onEnterTransitionDidFinish();
    // False means that a request is on its way and its answer will continue, or that nothing can
    // be shown. For a pushed video findPushedVideo calls this method again once the video is
    // selected.
    if (!checkStationData()) return;
    switch (sectionNumber()) {
        case kSectionFree:
        case kSectionHot:
        case 12:
        case 14:
        case VexoSceneMain::kSectionMovieDetail: enterSingleVideo(); break;
        default: enterSeries(); break;
    }
}

// Returns true only when the needed list is held and any push has been resolved. The tests run
// from the category code to the section index, and their order matters: a hot or concert category
// is served from its own list whatever the section is.
bool SceneStationSub::checkStationData() {
    DataManager* dm = data();
    if (!dm) return false;
    if (dm->m_strCategoryCode == kHotCategory) {
        // The index operator adds an empty list for an unknown key, which then counts as not held
        // and leads to a request.
        if (heldListServes(dm->m_mapVideoByCategory[kHotList].items)) return true;
        doListVideoHot();
        return false;
    }
    // The movie section's list is its category's, as the concert section's; a movie
    // opened from a push goes by its genre (below).
    const bool movieSection =
        dm->m_strCategoryCode == kMovieCategory && dm->m_iSectionIndex != VexoSceneMain::kSectionMovieDetail;
    if (dm->m_strCategoryCode == kConcertCategory || movieSection) {
        if (heldListServes(dm->m_mapVideoByCategory[dm->m_strCategoryCode].items)) return true;
        doListVideoOther();
        return false;
    }
    if (dm->m_iSectionIndex == VexoSceneMain::kSectionMovieDetail) {
        if (heldListServes(dm->m_mapVideoByType[dm->m_strTypeCode].items)) return true;
        doListVideoByType();
        return false;
    }
    if (dm->m_iSectionIndex != kSectionFree) {
        const std::vector<VideoEpisode>& episodes = dm->m_mapEpisodeByCategory[dm->m_strCategoryCode].items;
        if (episodes.empty()) {
            // The answer goes on through openPushedEpisode, so from here the series is chosen by
            // the episode code and not by the selected index.
            doListEpisodeByCategory();
            return false;
        }
        if (dm->m_strPushVideoCode.empty()) return true;
        // A push names its series by code: the held list is searched, not the index.
        openLoadingBox(true);
        openPushedEpisode();
        return false;
    }
    return true;
}

bool SceneStationSub::heldListServes(const std::vector<VideoItem>& items) {
    DataManager* dm = data();
    if (!dm || items.empty()) return false;
    // Without a push any non-empty list will do. With one, the list must also contain the pushed
    // video, and finding it sets the selected index as a side effect; otherwise the caller
    // requests a fresh list.
    return dm->m_strPushVideoCode.empty() || selectPushedVideo(items);
}

bool SceneStationSub::selectPushedVideo(const std::vector<VideoItem>& items) {
    DataManager* dm = data();
    if (!dm) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A push names a video by the file key of its main file, not by its video code.
        if (items[i].getVideoFile(kMainFile).filekey != dm->m_strPushVideoCode) continue;
        dm->m_iSelectedIndex = static_cast<int>(i);
        // A push opens its video once; later entries go by the selected index again.
        forgetPush();
        return true;
    }
    return false;
}

void SceneStationSub::forgetPush() {
    if (DataManager* dm = data()) {
        // Both codes go together: a leftover video code would make the next entry search for the
        // push again instead of using the selected index.
        dm->m_strPushVideoCode.clear();
        dm->m_strEpisodeCode.clear();
    }
}

// checkStationData calls this and the three requests below after it has checked data(), so the
// pointer is used without another test. Each clears its list first, so that the answer is not
// judged by old entries.
void SceneStationSub::doListVideoHot() {
    DataManager* dm = data();
    dm->m_mapVideoByCategory[kHotList].clear();
    openLoadingBox(true);
    StationRequests::hotList(getScene(), {this, &SceneStationSub::onGetListVideoHotDone});
}

void SceneStationSub::doListVideoOther() {
    DataManager* dm = data();
    dm->m_mapVideoByCategory[dm->m_strCategoryCode].clear();
    openLoadingBox(true);
    StationRequests::videosOfCategory(getScene(), {this, &SceneStationSub::onGetListVideoOtherDone},
                                      dm->m_strCategoryCode);
}

void SceneStationSub::doListVideoByType() {
    DataManager* dm = data();
    dm->m_mapVideoByType[dm->m_strTypeCode].clear();
    openLoadingBox(true);
    StationRequests::videosOfType(getScene(), {this, &SceneStationSub::onGetListVideoByTypeDone}, dm->m_strTypeCode);
}

void SceneStationSub::doListEpisodeByCategory() {
    DataManager* dm = data();
    dm->m_mapEpisodeByCategory[dm->m_strCategoryCode].clear();
    openLoadingBox(true);
    StationRequests::episodesOfCategory(getScene(), {this, &SceneStationSub::onGetListEpisodeByCategoryDone},
                                        dm->m_strCategoryCode);
}

// The state and the JSON are not used: the list is read from DataManager. A request that failed
// shows itself as a list without the wanted video, which ends in the not-found message.
void SceneStationSub::onGetListVideoHotDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    if (DataManager* dm = data()) findPushedVideo(dm->m_mapVideoByCategory[kHotList].items);
}

void SceneStationSub::onGetListVideoOtherDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    if (DataManager* dm = data()) findPushedVideo(dm->m_mapVideoByCategory[dm->m_strCategoryCode].items);
}

void SceneStationSub::onGetListVideoByTypeDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    if (DataManager* dm = data()) findPushedVideo(dm->m_mapVideoByType[dm->m_strTypeCode].items);
}

void SceneStationSub::findPushedVideo(const std::vector<VideoItem>& items) {
    if (selectPushedVideo(items)) {
        // Enters again from the top. The push is now forgotten and the list is not empty, so
        // checkStationData returns true and the selected video opens.
        onEnterTransitionDidFinish();
        return;
    }
    forgetPush();
    tellNotFound();
}

void SceneStationSub::onGetListEpisodeByCategoryDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    openPushedEpisode();
}

void SceneStationSub::openPushedEpisode() {
    DataManager* dm = data();
    if (!dm) return;
    // Copied before forgetPush, which clears the original; the search below and the request need
    // the code.
    const std::string episodeCode = dm->m_strEpisodeCode;
    forgetPush();
    const std::vector<VideoEpisode>& episodes = dm->m_mapEpisodeByCategory[dm->m_strCategoryCode].items;
    for (std::size_t i = 0; i < episodes.size(); ++i) {
        // An empty code matches nothing, so it ends in the not-found message instead of opening an
        // episode that happens to have no code.
        if (episodeCode.empty() || episodes[i].episodecode != episodeCode) continue;
        // Must be set before the request: the layout in onListVideoByEpisodeDone, and a retry
        // through requestEpisodeVideos, find the series by this index.
        dm->m_iSelectedIndex = static_cast<int>(i);
        StationRequests::videosOfEpisode(getScene(), {this, &SceneStationSub::onListVideoByEpisodeDone}, episodeCode);
        return;
    }
    tellNotFound();
}

// Ends each path that cannot go on, so it closes the loading box first, even when there is no
// parent to show the message in.
void SceneStationSub::tellNotFound() {
    openLoadingBox(false);
    stage::Node* frame = getParent();
    if (!frame) return;
    const stage::Size win = getWinSize();
    // The box is sized from the window: 640 by 1136 gives 512 by 454.4. It is added to the parent
    // and not to this view, so its z-order counts among the parent's children.
    if (PopUpBox* box = PopUpBox::create(stage::Size(0.8f * win.width, 0.4f * win.height))) {
        box->setMessage(kNotFoundTitle, kNotFoundText);
        frame->addChild(box, kNotFoundBoxZOrder);
    }
}

void SceneStationSub::enterSingleVideo() {
    DataManager* dm = data();
    const VideoItem* video = originVideo();
    if (!dm || !video) {
        tellNotFound();
        return;
    }
    m_iDisplayMode = kModeSingle;
    // Zero tiles, as a single video has no episodes. The display mode must be set before this
    // call, because it decides whether the table and the two tabs are made.
    setMainLayout(0);
    m_strVideoName = video->videoname;
    setTopTitleCenter(m_strVideoName);
    openLoadingBox(true);
    m_strVideoCode = video->getVideoFile(kMainFile).filekey;
    ZADUDAV::Video::doGetVideo(false, getScene(), {this, &SceneStationSub::onGetVideoDone}, dm->m_strAccessToken,
                               dm->getApiDeviceCode(), video->videocode);
    // Comes after the layout and the name, since it sends the title and reads the description from
    // the label that setMainLayout made.
    setPostParamsForAndroid();
}

// The result of the record request is not checked here; onReGetTokenDone2 notices a failure by
// comparing the clicked video with the touched one.
void SceneStationSub::onGetVideoDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    requestAuthToken(getScene(), {this, &SceneStationSub::onReGetTokenDone2});
}

void SceneStationSub::onReGetTokenDone2(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    const VideoItem* touched = originVideo();
    CataloguePlayFlow::Request request;
    // A failed record request leaves the previous video as the clicked one: its files
    // serve only when it is the touched item, else the item's own main file does.
    if (touched && dm->m_videoClicked.videocode != touched->videocode) {
        const VideoFile main = touched->getVideoFile(kMainFile);
        // The main file's video code is preferred, and the item's own code stands in when the file
        // has none.
        m_strVideoCode = main.videocode.empty() ? touched->videocode : main.videocode;
        request.fileKey = main.filekey;
    } else if (!dm->m_videoClicked.files.empty()) {
        // The record belongs to the touched video, or there is no touched item to compare it with,
        // so the record's first file is played. If the record has no files, the file key stays
        // empty.
        const VideoFile& first = dm->m_videoClicked.files.front();
        m_strVideoCode = first.videocode;
        request.fileKey = first.filekey;
    }
    request.bitrate = CataloguePlayFlow::Bitrate::Swapped;
    // Taken from the list item even when the file key above came from the fetched record, so the
    // two keys may differ.
    if (const VideoItem* video = originVideo()) request.renewedFileKey = video->getVideoFile(kMainFile).filekey;
    request.videoName = m_strVideoName;
    request.videoCode = m_strVideoCode;
    request.videoCount = m_iTileCount;
    request.scaleView = true;
    // A video without a file closes the loading box and tells the user.
    m_playFlow->play(std::move(request));
}

void SceneStationSub::enterSeries() {
    DataManager* dm = data();
    if (!dm) return;
    const int section = dm->m_iSectionIndex;
    // The drama section arrives with the selected index already naming the series. The others name
    // it by the touched index, which has to be copied before selectedEpisode is called.
    if (section == kSectionDrama) {
        m_iDisplayMode = kModeGrid;
    } else {
        m_iDisplayMode = kModeList;
        dm->m_iSelectedIndex = dm->m_iTouchedIndex;
    }
    const VideoEpisode* episode = selectedEpisode();
    if (!episode) {
        tellNotFound();
        return;
    }
    // The tile count comes from the series' record, so the grid can show its numbers before the
    // videos themselves have arrived.
    setMainLayout(episode->videocount);
    openLoadingBox(true);
    requestAuthToken(getScene(), {this, &SceneStationSub::onReGetTokenDone3});
    m_strVideoName = episode->episodename;
    setTopTitleCenter(m_strVideoName);
    setPostParamsForAndroid();
}

void SceneStationSub::onReGetTokenDone3(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    requestEpisodeVideos();
}

// Finds the series anew on each call, so it can be used after a token answer, as a retry and for a
// touch, as long as the selected index still names the series.
void SceneStationSub::requestEpisodeVideos() {
    const VideoEpisode* episode = selectedEpisode();
    StationRequests::videosOfEpisode(getScene(), {this, &SceneStationSub::onListVideoByEpisodeDone},
                                     episode ? episode->episodecode : std::string());
}

void SceneStationSub::reGetAccessTokenThenListVideoByEpisode(API_STATE_TOKEN_DEF, const Json::Value&,
                                                             const std::string&) {
    requestEpisodeVideos();
}

void SceneStationSub::onListVideoByEpisodeDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                               const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    // Closed for every outcome, before the state is examined. The paths that go on working, a new
    // token or playback, open it again themselves.
    openLoadingBox(false);
    if (state != API_STATE_SUCCESS) {
        // A refused token needs a new token first, while any other failure repeats the same
        // request.
        if (statusCode(json) == kAccessTokenRefused) {
            m_retry.onRefusal(this, [this] {
                openLoadingBox(true);
                requestAccessToken(getScene(), {this, &SceneStationSub::reGetAccessTokenThenListVideoByEpisode});
            });
        } else {
            m_retry.onFailure(this, [this] { requestEpisodeVideos(); });
        }
        return;
    }
    m_retry.onSuccess(this);
    const int count = static_cast<int>(dm->m_listEpisodeVideo.items.size());
    // Having no table is the sign of a pushed series: enterSeries builds the layout before it asks
    // for videos, openPushedEpisode does not.
    if (!m_pTableView) {
        // Opened from a push: the selected index still names the pushed episode, so the
        // layout and the title are that episode's before the index is reused below.
        m_iDisplayMode = dm->m_iSectionIndex == kSectionDrama ? kModeGrid : kModeList;
        const VideoEpisode* episode = selectedEpisode();
        setMainLayout(episode ? episode->videocount : 0);
        m_strVideoName = episode ? episode->episodename : std::string();
        setTopTitleCenter(m_strVideoName);
        setPostParamsForAndroid();
    }
    // Checked before the index is computed, since a reversed empty list would give -1 and the
    // access below has no range check.
    if (count == 0) {
        tellNotFound();
        return;
    }
    // The list index of the first position shown. With 24 videos a reversed section starts at 23
    // and the others at 0, which agrees with listIndexOfPosition(0).
    const int index = isReversedSection(dm->m_iSectionIndex) ? count - 1 : 0;
    const VideoItem& video = dm->m_listEpisodeVideo.items[static_cast<std::size_t>(index)];
    m_strVideoName = video.videoname;
    m_strVideoCode = video.videocode;
    // From here the selected index means the position inside the series and no longer the series
    // itself. Whatever needs selectedEpisode must run before this line.
    dm->m_iSelectedIndex = 0;
    if (stage::TableView* table = m_pTableView.get()) table->reloadData();
    playEpisodeVideo(index);
}

// -- Playing --------------------------------------------------------------------------------

CataloguePlayFlow::Request SceneStationSub::episodeRequest(int index) const {
    DataManager* dm = data();
    CataloguePlayFlow::Request request;
    if (!dm) return request;
    const std::vector<VideoItem>& items = dm->m_listEpisodeVideo.items;
    const int section = dm->m_iSectionIndex;
    // Episodes are requested by video code, unlike the single path, which uses a file key. An
    // index outside the list leaves the key empty.
    if (const VideoItem* video = itemAt(items, index)) request.fileKey = video->videocode;
    request.bitrate = CataloguePlayFlow::Bitrate::Plain;
    request.videoName = m_strVideoName;
    request.videoCode = m_strVideoCode;
    request.videoCount = m_iTileCount;
    request.scaleView = true;
    request.openVodButton = section == kSectionDrama || section == kSectionAnime;
    // The playlist is filled only together with the button, and it keeps the order of the list.
    // fromEnd below tells the flow when the shown order is the opposite one.
    if (request.openVodButton)
        for (const VideoItem& v : items) request.playlist.push_back({v.videocode, v.videoname});
    request.fromEnd = isReversedSection(section);
    // This is a position while the index argument is a list index: position 0 of 24 reversed
    // videos goes with index 23. Callers must therefore store the selected index before they call
    // playEpisodeVideo.
    request.shownIndex = dm->m_iSelectedIndex;
    return request;
}

void SceneStationSub::playEpisodeVideo(int index) {
    // Set before the reload, because the cells ask isPlaying while they are refilled.
    m_iPlayingIndex = index;
    // The mark moves to the episode now playing.
    if (stage::TableView* table = m_pTableView.get()) table->reloadData();
    openLoadingBox(true);
    m_playFlow->play(episodeRequest(index));
}

// Takes over the name and code of what really plays, so sharing from the top bar uses that name
// and not the one guessed at the tap.
void SceneStationSub::cataloguePlayStarted(const std::string& videoName, const std::string& videoCode) {
    m_strVideoName = videoName;
    m_strVideoCode = videoCode;
}

int SceneStationSub::listIndexOfPosition(int position) const {
    DataManager* dm = data();
    if (!dm) return position;
    const int count = static_cast<int>(dm->m_listEpisodeVideo.items.size());
    // The mapping is its own inverse: with 12 videos, position 0 gives 11 and position 11 gives 0.
    // A position past the end gives a negative index, so callers check the range or go through
    // itemAt.
    return isReversedSection(dm->m_iSectionIndex) ? count - 1 - position : position;
}

// -- Layout ---------------------------------------------------------------------------------

void SceneStationSub::setMainLayout(int tileCount) {
    const stage::Size win = getWinSize();
    // What is left below the top bar, the player and the tab bar. Measured from the bottom, the
    // content fills 0 to areaHeight, the tab bar sits on it and the player comes above that.
    const float areaHeight = win.height - kTopLayerHeight - kPlayerDesignHeight - kTabBarHeight;
    m_iTileCount = tileCount;

    stage::Label* intro = stage::Label::create(introText(), kFont, kFontSize, stage::Size(win.width * 0.95f, 0),
                                               stage::TextHAlignment::Left);
    intro->setColor(kBlack);
    m_pIntroLabel = intro;

    m_cellSize = stage::Size(win.width, kRowHeight);
    // The tiles of a row have a gap on each side, so there is one gap more than columns. For
    // example, 640 wide with three tiles of 180 leaves 100 for four gaps, 25 each. Fractions are
    // dropped.
    m_iTileGap = static_cast<int>((win.width - kGridColumns * kTileSide) / (kGridColumns + 1));

    // The black texts of the content area need a light ground over the dark background.
    stage::ColorLayer* ground = stage::ColorLayer::create(kContentGround, win.width, areaHeight);
    ground->setPosition(0, 0);
    addChild(ground);

    const float labelHeight = intro->getContentSize().height;
    stage::Layer* container = stage::Layer::create();
    container->setContentSize(stage::Size(win.width, labelHeight + 4 * kFontSize));
    intro->setAnchorPoint(stage::Point(0.5f, 0.5f));
    // Leaves a margin above the text and more room below it. At width 640 with a label 400 high,
    // the container is 544 high and the centre is at 200 - 16 + 144 = 328. The text then covers
    // 128 to 528, with 16 free at the top and 128 at the bottom.
    intro->setPosition(container->getContentSize().width / 2, labelHeight / 2 - 0.025f * win.width + 4 * kFontSize);
    container->addChild(intro);
    // The description and the episodes end at the main frame's bottom bar, never under it.
    const float bottomBar = getSizeByFile(PosterGrid::kBottomBarPicture).height;
    // Never negative, even when the bottom bar is taller than the space left for the content.
    const stage::Size listSize(win.width, std::max(0.f, areaHeight - bottomBar));
    stage::ScrollView* description = stage::ScrollView::create(listSize, container);
    description->setDirection(stage::ScrollView::Direction::Vertical);
    description->setPosition(0, bottomBar);
    description->setDelegate(this);
    addChild(description);
    // Starts the text at its top, as y grows upwards. A container 544 high in a list 400 high gets
    // -144; a shorter one gets a positive offset and still touches the top edge.
    description->setContentOffset(stage::Point(0, listSize.height - container->getContentSize().height), false);
    description->setTouchEnabled(true);
    m_pDescription = description;

    // Only a series gets a table and two tabs. A single video keeps the description visible under
    // one plain bar, and m_pTableView and the tab members stay unset, which is why the other
    // methods test them.
    if (m_iDisplayMode == kModeGrid || m_iDisplayMode == kModeList) {
        stage::TableView* table = PosterGrid::createTable(this, this, listSize);
        table->setPosition(0, bottomBar);
        addChild(table);
        m_pTableView = table;
        // The table and the description take up the same rectangle, so the one not shown also
        // gives up its touches. selectTab later swaps the two.
        description->setVisible(false);
        description->setTouchEnabled(false);

        const float half = win.width / 2;
        stage::ColorLayer* left = stage::ColorLayer::create(stage::Color4B(kTabSelected, 255), half, kTabBarHeight);
        left->setPosition(0, areaHeight);
        stage::ColorLayer* right = stage::ColorLayer::create(stage::Color4B(kTabUnselected, 255), half, kTabBarHeight);
        right->setPosition(half, areaHeight);
        stage::Label* leftLabel = stage::Label::create(kSeriesTab, kFont, kFontSize, stage::Size(half, kTabBarHeight),
                                                       stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        leftLabel->setPosition(half / 2, kTabBarHeight / 2);
        left->addChild(leftLabel);
        stage::Label* rightLabel = stage::Label::create(kIntroTab, kFont, kFontSize, stage::Size(half, kTabBarHeight),
                                                        stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        rightLabel->setPosition(half / 2, kTabBarHeight / 2);
        rightLabel->setColor(kBlack);
        right->addChild(rightLabel);
        addChild(left);
        addChild(right);
        m_pTabLeft = left;
        m_pTabRight = right;
        m_pTabLeftLabel = leftLabel;
        m_pTabRightLabel = rightLabel;
        m_pTabLeftButton = invisibleButtonOver(left, this, &SceneStationSub::midLayerButtonCallback);
        m_pTabRightButton = invisibleButtonOver(right, this, &SceneStationSub::midLayerButtonCallback);
    } else {
        stage::ColorLayer* bar = stage::ColorLayer::create(getCCC4ByType(2), win.width, kTabBarHeight);
        bar->setPosition(0, areaHeight);
        stage::Label* label = stage::Label::create(kIntroTab, kFont, kFontSize, stage::Size(win.width, kTabBarHeight),
                                                   stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        label->setColor(getCCC3ByType(3));
        label->setPosition(win.width / 2, kTabBarHeight / 2);
        bar->addChild(label);
        addChild(bar);
    }

    stage::ColorLayer* player = stage::ColorLayer::create(kPlayerColour, win.width,
                                                          static_cast<float>(playerAreaHeight(win.height)));
    player->setPosition(0, areaHeight + kTabBarHeight);
    addChild(player);
}

void SceneStationSub::midLayerButtonCallback(stage::Ref* sender, stage::ControlEvent) {
    // The sender is tested too, because an unset tab button is null and would otherwise equal a
    // null sender.
    if (sender && sender == m_pTabLeftButton.get()) selectTab(true);
    if (sender && sender == m_pTabRightButton.get()) selectTab(false);
}

// Changes the colours, the visibility and the touch handling together. Showing a list without
// enabling its touches would leave it dead, and the hidden one could take touches meant for the
// other.
void SceneStationSub::selectTab(bool series) {
    stage::ColorLayer* left = m_pTabLeft.get();
    stage::ColorLayer* right = m_pTabRight.get();
    if (left) left->setColor(series ? kTabSelected : kTabUnselected);
    if (right) right->setColor(series ? kTabUnselected : kTabSelected);
    if (stage::Label* label = m_pTabLeftLabel.get()) label->setColor(getCCC3ByType(series ? 3 : 4));
    if (stage::Label* label = m_pTabRightLabel.get()) label->setColor(getCCC3ByType(series ? 4 : 3));
    if (stage::TableView* table = m_pTableView.get()) {
        table->setVisible(series);
        table->setTouchEnabled(series);
    }
    if (stage::ScrollView* description = m_pDescription.get()) {
        description->setVisible(!series);
        description->setTouchEnabled(!series);
    }
}

// -- Series table ---------------------------------------------------------------------------

stage::Size SceneStationSub::cellSizeForTable(stage::TableView*) { return m_cellSize; }

int SceneStationSub::numberOfCellsInTableView(stage::TableView*) {
    // The division rounds down, so the extra rows cover a partly filled one and leave blank space
    // at the end. With three columns, 10 tiles would give 5 rows, of which 4 hold tiles. Tiles
    // past the count are hidden in getCellType1.
    if (m_iDisplayMode == kModeGrid) return m_iTileCount / kGridColumns + 2;
    DataManager* dm = data();
    const int count = dm ? static_cast<int>(dm->m_listEpisodeVideo.items.size()) : 0;
    // One row more than there are videos. getCellType2 hides it, as no video belongs to it, and an
    // empty list still has that one row.
    return count == 0 ? 1 : count + 1;
}

stage::TableViewCell* SceneStationSub::tableCellAtIndex(stage::TableView* table, int idx) {
    return m_iDisplayMode == kModeGrid ? getCellType1(table, idx) : getCellType2(table, idx);
}

stage::TableViewCell* SceneStationSub::getCellType1(stage::TableView* table, int idx) {
    stage::TableViewCell* cell = table->dequeueCell();
    // A reused cell without the tile tags was not filled by this method and is replaced by a new
    // one.
    if (!cell || !cell->getChildByTag(1)) {
        cell = stage::TableViewCell::create();
        for (int i = 1; i <= kGridColumns; ++i) {
            stage::ColorLayer* tile = stage::ColorLayer::create(kTileColour, kTileSide, kTileSide);
            // Tile 1 starts one gap from the left, and each later one a tile and a gap further on.
            tile->setPosition(static_cast<float>(i * m_iTileGap) + static_cast<float>(i - 1) * kTileSide, 0);
            stage::Label* label = stage::Label::create("", kFont, kFontSize, stage::Size(kTileSide, kTileSide),
                                                       stage::TextHAlignment::Center, stage::TextVAlignment::Center);
            label->setColor(kBlack);
            label->setPosition(kTileSide / 2, kTileSide / 2);
            tile->addChild(label, 0, i);
            cell->addChild(tile, 0, i);
        }
    }
    for (int i = 1; i <= kGridColumns; ++i) {
        stage::Node* tile = cell->getChildByTag(i);
        auto* label = tile ? dynamic_cast<stage::Label*>(tile->getChildByTag(i)) : nullptr;
        if (!tile || !label) continue;
        // Numbers start at 1 and run on through the rows: with three columns, row 2 would hold 7,
        // 8 and 9. Everything below is set again on each call, because a reused cell still carries
        // another row's state.
        const int n = kGridColumns * idx + i;
        label->setString(tileNumber(n));
        tile->setVisible(n <= m_iTileCount);
        // The episode playing stands out in the grid.
        const bool playing = isPlaying(n - 1);
        tile->setColor(playing ? kTabSelected : stage::Color3B(kTileColour.r, kTileColour.g, kTileColour.b));
        label->setColor(playing ? kWhite : kBlack);
        // Each numbered tile is a focus target; OK taps it, so the touch rules choose.
        tile->setFocusable(n <= m_iTileCount);
        tile->setFocusPreferred(n == 1);
        tile->setFocusLabel("第" + std::to_string(n) + "集");
    }
    return cell;
}

stage::TableViewCell* SceneStationSub::getCellType2(stage::TableView* table, int idx) {
    DataManager* dm = data();
    const float width = m_cellSize.width - 2 * static_cast<float>(m_iTileGap);
    stage::TableViewCell* cell = table->dequeueCell();
    stage::Node* row = cell ? cell->getChildByTag(kTileTag) : nullptr;
    stage::Label* label = row ? dynamic_cast<stage::Label*>(row->getChildByTag(kTileTag)) : nullptr;
    if (!cell || !row || !label) {
        cell = stage::TableViewCell::create();
        auto* layer = stage::ColorLayer::create(kTileColour, width, kTileSide);
        layer->setPosition(static_cast<float>(m_iTileGap), 0);
        cell->addChild(layer, 0, kTileTag);
        label = stage::Label::create("", kFont, kFontSize);
        label->setColor(kBlack);
        label->setAnchorPoint(stage::Point(0, 0.5f));
        label->setPosition(2 * static_cast<float>(m_iTileGap), kTileSide / 2);
        layer->addChild(label, 0, kTileTag);
        row = layer;
    }
    const std::vector<VideoItem>* items = dm ? &dm->m_listEpisodeVideo.items : nullptr;
    const int index = listIndexOfPosition(idx);
    const VideoItem* video = items ? itemAt(*items, index) : nullptr;
    // Covers both orders for the extra last row. With 10 videos, row 10 maps to index 10 in list
    // order and to -1 when reversed, and itemAt returns null for either.
    const bool inside = items && idx < static_cast<int>(items->size()) && video;
    label->setString(inside ? reduceString(video->videoname, kTitleLimit) : "Loading...");
    row->setVisible(inside);
    const bool playing = inside && isPlaying(idx);
    row->setColor(playing ? kTabSelected : stage::Color3B(kTileColour.r, kTileColour.g, kTileColour.b));
    label->setColor(playing ? kWhite : kBlack);
    row->setFocusable(inside);
    row->setFocusPreferred(inside && idx == 0);
    if (inside) row->setFocusLabel(video->videoname);
    return cell;
}

void SceneStationSub::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (touches.empty()) return;
    // A touch taken by the retry asks for the videos again and must not also choose a tile.
    if (m_retry.onTouch(this, [this] { requestEpisodeVideos(); })) return;
    const stage::Point p = convertToNodeSpace(touches.front()->getLocation());
    // Touches over the frame's bottom bar are not meant for the table. The -1 makes
    // tableCellTouched ignore a cell reported for the same touch.
    if (p.y < getSizeByFile(PosterGrid::kBottomBarPicture).height) {
        m_iTouchedColumn = -1;
        return;
    }
    if (m_iDisplayMode == kModeList) {
        // List rows have no columns. This marker lets the tap through in list mode, and the grid
        // branch of tableCellTouched rejects it.
        m_iTouchedColumn = kListColumn;
        // A list row is its cell's one tile.
        m_press.pressColumn(0);
        return;
    }
    const float w = getWinSize().width;
    for (int k = 0; k < kGridColumns; ++k) {
        // Splits the whole window width evenly, so the gap beside a tile belongs to a column as
        // well. At width 600 and three columns, x = 250 would lie between 200 and 400, in column
        // 1.
        const float low = static_cast<float>(k) * w / kGridColumns;
        const float high = static_cast<float>(k + 1) * w / kGridColumns;
        if (p.x > low && p.x < high) {
            m_iTouchedColumn = k;
            m_press.pressColumn(k);
            return;
        }
    }
}

void SceneStationSub::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) { m_press.pressRow(cell); }

void SceneStationSub::tableCellUnhighlight(stage::TableView*, stage::TableViewCell*) { m_press.release(); }

bool SceneStationSub::isPlaying(int position) const {
    // The first test is needed because a reversed position past the end can itself map to a
    // negative index: with no videos yet, position 0 gives -1. Without it that could pass for an
    // episode that is playing.
    return m_iPlayingIndex >= 0 && listIndexOfPosition(position) == m_iPlayingIndex;
}

void SceneStationSub::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    DataManager* dm = data();
    if (!dm || !cell || m_iTouchedColumn == -1) return;
    // One play at a time: a tap while a request is out is ignored.
    if (m_playFlow->isBusy()) return;
    const int count = static_cast<int>(dm->m_listEpisodeVideo.items.size());
    const int idx = cell->getIdx();
    int position = 0;
    if (m_iDisplayMode == kModeList) {
        // The extra row at the end of the list has no video.
        if (idx >= count) return;
        position = idx;
    } else if (m_iDisplayMode == kModeGrid) {
        position = kGridColumns * idx + m_iTouchedColumn;
        // Hidden tiles of the last rows still belong to a cell that can be touched, so positions
        // past the tile count are refused.
        if (m_iTouchedColumn == kListColumn || position >= m_iTileCount) return;
    } else {
        return;
    }
    const int index = listIndexOfPosition(position);
    // The tile count comes from the series' record and can exceed the videos received. With 12
    // tiles but 10 videos, position 11 gives -2 in a reversed section.
    if (index < 0 || index >= count) return;
    if (Player* player = Player::GetSingleton()) player->setPlayerViewVisible(true);
    openLoadingBox(true);
    // Stored before playEpisodeVideo, because episodeRequest reads it as the shown index.
    dm->m_iSelectedIndex = position;
    // The drama grid names the video by its list index while it plays the position's
    // video; the flow then names the record, and the view, after the played one.
    const VideoItem& named =
        dm->m_listEpisodeVideo.items[static_cast<std::size_t>(m_iDisplayMode == kModeGrid ? position : index)];
    m_strVideoName = named.videoname;
    m_strVideoCode = named.videocode;
    playEpisodeVideo(index);
}

// -- Bar ------------------------------------------------------------------------------------

bool SceneStationSub::onBackKey() {
    topLayerLeftButtonCallback(getTopLayerButtonLeft(), stage::ControlEvent::TouchUpInside);
    return true;
}

void SceneStationSub::topLayerLeftButtonCallback(stage::Ref*, stage::ControlEvent) {
    DataManager* dm = data();
    if (!dm) return;
    // The episode videos belong to this visit only, whereas the category and genre lists stay in
    // DataManager for the views that use them.
    dm->m_listEpisodeVideo.clear();
    const int section = dm->m_iSectionIndex;
    // Leads back to where the video was opened from. The section index is left as it is.
    dm->m_iViewIndex = section == kSectionFree                            ? VexoSceneMain::kViewFree
                       : section == VexoSceneMain::kSectionMovieDetail ? VexoSceneMain::kViewCategory
                                                                        : VexoSceneMain::kViewStation;
    FrameNavigation::replaceFrame(this, true);
}

void SceneStationSub::topLayerRightButtonCallback(stage::Ref*, stage::ControlEvent) {
    stage::Label* intro = m_pIntroLabel.get();
    if (Facebook* facebook = Facebook::GetSingleton())
        facebook->doFaceBook(m_strVideoName, m_strVideoName, intro ? intro->getString() : std::string(),
                             ServiceSettings::get().FanPageUrl, "", "");
}

// Gives the host the sharing values in advance. It sends the name and description as they are now,
// so it has to follow both setMainLayout and the assignment of m_strVideoName.
void SceneStationSub::setPostParamsForAndroid() {
    stage::Label* intro = m_pIntroLabel.get();
    HostBridge::current().callVoid(HostMethods::kSetPostParams,
                                   {m_strVideoName, m_strVideoName, intro ? intro->getString() : std::string(),
                                    ServiceSettings::get().FanPageUrl, std::string(), std::string()});
}
