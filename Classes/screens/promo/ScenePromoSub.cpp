/*
 * Shows the shelf that m_iShelfIndex selects in the data manager and plays a tapped tile's video.
 * checkViewData looks for what is missing first, the shelf list or the shelf's videos, and asks
 * for it; answers, token renewals and retries lead back to it until buildOrReload can fill the
 * table. The lists are read from the data manager, not from the answers' JSON, so the index must
 * be settled before videos are asked for. A play goes through a video request and an auth token
 * request before m_playFlow takes over, and m_iTouchedIndex carries the video across them.
 */
#include "Classes/screens/promo/ScenePromoSub.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "Classes/net/ZADUDAVVideo.h"
#include "Classes/screens/frame/FrameNavigation.h"
#include "Classes/MainFrame.h"
#include "Classes/screens/shared/TileButton.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

constexpr const char* kFont = "Tahoma";
constexpr const char* kBannerPlaceholder = "watermark.png";
constexpr const char* kPlayPicture = "Play Button.png";
constexpr const char* kBackOff = "Back btn_off.png";
constexpr const char* kBackOn = "Back btn_on.png";
constexpr const char* kAccessTokenRefused = "EA001";
constexpr const char* kMainFile = "01";
// Lies outside the list positions, which start at 0, so onGetImageDone can tell the banner's
// picture from a poster's.
constexpr int kBannerIndex = -1;
constexpr int kFirstRow = 1;
constexpr int kRows = 1000;
// Room between the lower list and the bar above it, and how far the list is lowered.
constexpr float kListGap = 6.f + 10.f;
constexpr float kListDrop = 10.f;
constexpr float kMargin = 0.025f;
// The page is dark: the texts are drawn light on it.
const stage::Color3B kTextColor(255, 255, 255);

}  // namespace

ScenePromoSub* ScenePromoSub::create() {
    auto* view = new ScenePromoSub();
    return stage::autoreleasedOrNull(view, view->init());
}

bool ScenePromoSub::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBackground();
    PosterGrid::Options options;
    // The grid is a member of this scene, so a strong reference in its callback would keep the
    // scene alive through itself.
    stage::WeakRef<ScenePromoSub> weak(this);
    options.decorateTile = [weak](stage::Sprite* tile, int column) {
        if (ScenePromoSub* self = weak.get()) self->addPlayButton(tile, column);
    };
    m_grid = PosterGrid(std::move(options));
    m_playFlow = CataloguePlayFlow::create(this);
    m_iTouchedIndex = -1;
    return true;
}

void ScenePromoSub::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

const ShelfItem* ScenePromoSub::selectedShelf() const {
    DataManager* dm = data();
    if (!dm || dm->m_iShelfIndex < 0 || dm->m_iShelfIndex >= static_cast<int>(dm->m_vecShelf.size())) return nullptr;
    return &dm->m_vecShelf[static_cast<std::size_t>(dm->m_iShelfIndex)];
}

const ListVideo* ScenePromoSub::selectedVideos() const {
    DataManager* dm = data();
    // The same index serves both vectors, but the bound is taken from this one, whose size need
    // not match the shelf list's.
    if (!dm || dm->m_iShelfIndex < 0 || dm->m_iShelfIndex >= static_cast<int>(dm->m_vecShelfVideo.size()))
        return nullptr;
    return &dm->m_vecShelfVideo[static_cast<std::size_t>(dm->m_iShelfIndex)];
}

int ScenePromoSub::videoCount() const {
    const ListVideo* videos = selectedVideos();
    return videos ? static_cast<int>(videos->items.size()) : 0;
}

void ScenePromoSub::takePushedShelf() {
    DataManager* dm = data();
    // Until the shelves are loaded the code stays where it is, so the call made after their answer
    // can still match it.
    if (!dm || !PromotionShelves::loaded() || dm->m_strPushShelfCode.empty()) return;
    const auto& shelves = dm->m_vecShelf;
    const auto found = std::find_if(shelves.begin(), shelves.end(),
                                    [&](const ShelfItem& s) { return s.shelfcode == dm->m_strPushShelfCode; });
    // A match at the third shelf gives 2; no match gives 0, the first shelf.
    dm->m_iShelfIndex = found == shelves.end() ? 0 : static_cast<int>(found - shelves.begin());
    // A push opens its shelf once.
    dm->m_strPushShelfCode.clear();
}

// -- Entry and data ---------------------------------------------------------------------------

void ScenePromoSub::onEnterTransitionDidFinish() {
    FBaseScene::onEnterTransitionDidFinish();
    entry();
}

void ScenePromoSub::entry() {
    // The pushed shelf must be selected before checkViewData, or the videos asked for would be
    // those of the previously selected one.
    takePushedShelf();
    checkViewData();
    // Without the shelves this pass has only asked for them; the shelf answer calls entry() again
    // and the head is built then. m_bEntered keeps a later pass from building it twice.
    if (!PromotionShelves::loaded() || m_bEntered) return;
    m_bEntered = true;
    setTopLayer();
    setTopLayerButtonLeft(kBackOff, kBackOn);
    setLayoutTop();
}

void ScenePromoSub::checkViewData() {
    if (!PromotionShelves::loaded()) return doGetListShelfByCategory();
    if (videoCount() > 0)
        buildOrReload();
    else
        doListVideoByShelf();
}

void ScenePromoSub::doApiResultDone() {
    if (videoCount() == 0) return checkViewData();
    buildOrReload();
}

void ScenePromoSub::doGetListShelfByCategory() {
    if (!PromotionShelves::loaded()) m_shelves.retry().watch(this);
    PromotionShelves::request(this, {this, &ScenePromoSub::onGetListShelfByCategoryDone});
}

void ScenePromoSub::onGetListShelfByCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                 const std::string&) {
    // The first callback renews the access token, the second asks again. Unless the shelves are
    // held now, the method stops here and leaves the next step to one of these or to a touch.
    const bool held = m_shelves.onAnswer(
        this, state, json,
        [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &ScenePromoSub::reGetAccessTokenThencheckViewData});
        },
        [this] { checkViewData(); });
    if (!held) return;
    openLoadingBox(false);
    // The shelf a push named, or the first when none has its code.
    if (DataManager* dm = data()) dm->m_iShelfIndex = 0;
    // Runs after the index is reset to 0, so that a waiting push code can override the default;
    // the other order would lose its choice.
    takePushedShelf();
    entry();
}

void ScenePromoSub::reGetAccessTokenThencheckViewData(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                                      const std::string& tag) {
    SceneBase::onGetAccessTokenDone(state, json, tag);
    // A failed renewal is counted against the list that is still missing: the videos' retry once
    // the shelves are loaded, the shelves' own before that.
    if (state == API_STATE_SUCCESS) return checkViewData();
    (PromotionShelves::loaded() ? m_videoRetry : m_shelves.retry()).onFailure(this, [this] { checkViewData(); });
}

void ScenePromoSub::doListVideoByShelf() {
    DataManager* dm = data();
    const ShelfItem* shelf = selectedShelf();
    if (!dm || !shelf || videoCount() > 0) return;
    openLoadingBox(true);
    m_videoRetry.watch(this);
    // A result of 0 means that nothing was sent, so no answer will come and the failure has to be
    // reported here.
    if (ZADUDAV::Shelf::doListVideoByShelf(false, getScene(), {this, &ScenePromoSub::onGetListVideoByShelfDone},
                                           dm->m_strAccessToken, dm->getApiDeviceCode(), shelf->shelfcode, kFirstRow,
                                           kRows) == 0)
        m_videoRetry.onFailure(this, [this] { checkViewData(); });
}

void ScenePromoSub::onGetListVideoByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string&) {
    // What the data manager holds decides, before the state is looked at: with videos there, the
    // list is shown and the retry ends.
    if (videoCount() > 0) {
        m_videoRetry.onSuccess(this);
        openLoadingBox(false);
        buildOrReload();
        return;
    }
    if (state != API_STATE_SUCCESS && statusCode(json) == kAccessTokenRefused) {
        m_videoRetry.onRefusal(this, [this] {
            openLoadingBox(true);
            requestAccessToken(getScene(), {this, &ScenePromoSub::reGetAccessTokenThencheckViewData});
        });
        return;
    }
    // No videos: a failed answer, or a shelf that came empty; asked again a few times.
    m_videoRetry.onFailure(this, [this] { doApiResultDone(); },
                           state == API_STATE_SUCCESS ? kEmptyShelfText : ListRetry::kFailureText);
}

void ScenePromoSub::buildOrReload() {
    if (stage::TableView* table = m_pTableView.get())
        table->reloadData();
    else
        setLayoutBot();
}

// -- Layout ---------------------------------------------------------------------------------

void ScenePromoSub::setLayoutTop() {
    DataManager* dm = data();
    const ShelfItem* shelf = selectedShelf();
    if (!dm || !shelf || m_pTop) return;
    const stage::Size win = getWinSize();
    stage::ColorLayer* top = stage::ColorLayer::create(stage::Color4B(0, 0, 0, 0), win.width, kTopHeight);
    top->setPosition(0, win.height - kTopLayerHeight - kTopHeight);
    addChild(top);
    m_pTop = top;

    stage::Sprite* banner = stage::Sprite::create(kBannerPlaceholder);
    if (!banner) return;
    const stage::Size size = banner->getContentSize();
    // Half the size puts the centre right for a margin of 4 at the left and 10 below: a 200 by 280
    // picture goes to (104, 150).
    banner->setPosition(size.width / 2 + 4, size.height / 2 + 10);
    top->addChild(banner);
    m_pBanner = banner;
    // The picture is asked for at the placeholder's size, which the text positions below are
    // computed from.
    ApiResourceLoader::doGetSpriteImage(false, getScene(), {this, &ScenePromoSub::onGetImageDone}, banner, kBannerIndex,
                                        "", dm->m_strAccessToken, shelf->getVodImageCode(false),
                                        static_cast<int>(size.width), static_cast<int>(size.height));

    // At a window width of 1080 and a banner width of 200 this gives 27 + 8 + 200 = 235.
    const float x = kMargin * win.width + 8 + size.width;
    stage::Label* name = stage::Label::create(shelf->shelfname, kFont, kFontSize);
    name->setColor(kTextColor);
    name->setAnchorPoint(stage::Point(0, 1));
    name->setPosition(x, size.height);
    top->addChild(name);

    std::string intro = shelf->intro;
    // Works on a copy, so the stored shelf keeps its text. Line breaks are taken out to let the
    // box width alone decide the wrapping.
    intro.erase(std::remove(intro.begin(), intro.end(), '\n'), intro.end());
    // For the same 1080 and 200 the box is 868 * 0.95 = 824.6 wide and 328 - 54 - 60 = 214 high.
    const stage::Size box((win.width - 12 - size.width) * 0.95f,
                          kTopHeight - 2 * kMargin * win.width - 2 * kFontSize);
    stage::Label* description =
        stage::Label::create(intro, kFont, kFontSize, box, stage::TextHAlignment::Left, stage::TextVAlignment::Top);
    description->setColor(kTextColor);
    description->setAnchorPoint(stage::Point(0, 1));
    description->setPosition(x, name->getPositionY() - name->getContentSize().height);
    top->addChild(description);
}

void ScenePromoSub::setLayoutBot() {
    // Under the banner, down to the bottom bar.
    stage::TableView* table =
        PosterGrid::createBetweenBars(this, this, kListGap + PosterGrid::kTileHeight + kListDrop);
    if (!table) return;
    addChild(table);
    m_pTableView = table;
}

// -- Table ----------------------------------------------------------------------------------

stage::Size ScenePromoSub::cellSizeForTable(stage::TableView*) { return m_grid.cellSize(); }

int ScenePromoSub::numberOfCellsInTableView(stage::TableView*) { return PosterGrid::rowCount(videoCount()); }

stage::TableViewCell* ScenePromoSub::tableCellAtIndex(stage::TableView* table, int row) {
    DataManager* dm = data();
    const ListVideo* videos = selectedVideos();
    // The row's positions are turned into posters by the callback; false marks a position past the
    // last video, as when the last row is not full.
    return m_grid.cellAtRow(
        table, row,
        [videos](int i, PosterGrid::Poster& poster) {
            if (!videos || i < 0 || i >= static_cast<int>(videos->items.size())) return false;
            const VideoItem& video = videos->items[static_cast<std::size_t>(i)];
            poster = {video.getPosterImgCode(), video.videoname};
            return true;
        },
        {getScene(), {this, &ScenePromoSub::onGetImageDone}, dm ? dm->m_strAccessToken : std::string()});
}

void ScenePromoSub::addPlayButton(stage::Sprite* tile, int column) {
    stage::WeakRef<ScenePromoSub> weak(this);
    TileButton::add(tile, column, kPlayTagUnit, kPlayPicture, this, [weak](stage::Ref* sender, stage::ControlEvent e) {
        if (ScenePromoSub* self = weak.get()) self->playButtonCallback(sender, e);
    });
}

void ScenePromoSub::onGetImageDone(bool success, CallbackValue& value) {
    DataManager* dm = data();
    // Pictures can arrive after the user has gone to another view; the view index tells, and such
    // late ones are dropped.
    if (!dm || dm->m_iViewIndex != VexoSceneMain::kViewPromoDetail || !success) return;
    if (value.index == kBannerIndex) {
        if (stage::Node* banner = value.getNode()) CCResourceLoader::SetImage(banner, value.path, false);
        return;
    }
    PosterGrid::pictureArrived(m_pTableView.get(), success, value);
}

void ScenePromoSub::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (touches.empty()) return;
    // The shelf retry is offered the touch first; when it takes it, the video retry is left alone,
    // since videos need the shelves.
    if (m_shelves.onTouch(this, [this] { checkViewData(); })) return;
    m_videoRetry.onTouch(this, [this] { checkViewData(); });
}

// -- Play -----------------------------------------------------------------------------------

void ScenePromoSub::playButtonCallback(stage::Ref* sender, stage::ControlEvent) {
    DataManager* dm = data();
    const ListVideo* videos = selectedVideos();
    const stage::TableView* table = m_pTableView.get();
    if (!dm || !videos || (table && table->isTouchMoved())) return;
    // Two flags cover one play: m_bPlaying from the tap to the auth token answer, the flow's own
    // from there until the flow ends the play.
    if (m_bPlaying || m_playFlow->isBusy()) return;
    const int index = TileButton::listIndexOf(sender);
    // A tile beyond the list has no video: nothing opens, nothing is left open.
    if (index < 0 || index >= static_cast<int>(videos->items.size())) return;
    m_iTouchedIndex = index;
    m_bPlaying = true;
    openLoadingBox(true);
    // A request that could not be sent gets no answer, so its handler is called directly and the
    // play goes on to the token step.
    if (ZADUDAV::Video::doGetVideo(false, getScene(), {this, &ScenePromoSub::ooGetVideoDone}, dm->m_strAccessToken,
                                   dm->getApiDeviceCode(), videos->items[static_cast<std::size_t>(index)].videocode) == 0)
        ooGetVideoDone(API_STATE_REQUEST_FAIL, Json::Value(), "");
}

void ScenePromoSub::ooGetVideoDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    // The state is not looked at: the token is requested after a failure too, and the play then
    // works from the list's own entry.
    requestAuthToken(getScene(), {this, &ScenePromoSub::onReGetTokenDone2});
}

void ScenePromoSub::onReGetTokenDone2(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    // Cleared before the checks, so the early return leaves the buttons usable again.
    m_bPlaying = false;
    const ListVideo* videos = selectedVideos();
    // The selection or the list may have changed while the two answers were awaited, so the index
    // is checked once more.
    if (!videos || m_iTouchedIndex < 0 || m_iTouchedIndex >= static_cast<int>(videos->items.size())) {
        openLoadingBox(false);
        return;
    }
    const VideoItem& video = videos->items[static_cast<std::size_t>(m_iTouchedIndex)];
    CataloguePlayFlow::Request request;
    request.fileKey = video.getVideoFile(kMainFile).filekey;
    request.bitrate = CataloguePlayFlow::Bitrate::Swapped;
    request.videoName = video.videoname;
    request.videoCode = video.videocode;
    request.videoCount = static_cast<int>(videos->items.size());
    for (const VideoItem& item : videos->items) request.playlist.push_back({item.videocode, item.videoname});
    request.channels = CataloguePlayFlow::Channels::SingleEmpty;
    m_playFlow->play(std::move(request));
}

bool ScenePromoSub::onBackKey() {
    backToPromotions();
    return true;
}

void ScenePromoSub::topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent) {
    if (sender && sender == getTopLayerButtonLeft()) backToPromotions();
}

void ScenePromoSub::backToPromotions() {
    DataManager* dm = data();
    if (!dm) return;
    // Set before the frame is replaced; from here on onGetImageDone drops pictures meant for this
    // view.
    dm->m_iViewIndex = VexoSceneMain::kViewPromo;
    FrameNavigation::replaceFrame(this);
}
