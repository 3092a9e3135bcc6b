/*
 * Builds the hand-made chrome of a screen and runs the fetches that screens share, with their
 * progress kept as load states in the data manager. Typically a fetch returns at once when its
 * load state is API_STATE_SUCCESS and otherwise sends a request guarded by the parent; its answer
 * method turns the answer into a new load state through loadStateOf and, on success, calls pollNow
 * so that the opening scene goes on without waiting. The guide works in rounds instead, and its
 * answer method relies on the counters and the set of missing channels that doGetQueryEPG prepared
 * in this view. The top bar has to be set before its buttons and title, which are its children and
 * go when it goes.
 */
#include "Classes/SceneBase.h"

#include <algorithm>
#include <cstdio>

#include "Classes/MainFrame.h"
#include "Classes/data/DataManager.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/ZADUDAVApplication.h"
#include "Classes/net/ZADUDAVAuth.h"
#include "Classes/net/ZADUDAVChannel.h"
#include "Classes/net/ZADUDAVMedia.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "Classes/net/ZADUDAVVideoCategory.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/PushNotification.h"
#include "engine/director/Director.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr const char* kServiceCode = "vexo";
constexpr const char* kGrantType = "authorization_code";
constexpr const char* kBackgroundPicture = "TV logo.png";
// The title keeps clear of a back-button's width at either end of the bar.
constexpr const char* kTitleClearancePicture = "Back btn_off.png";
constexpr const char* kTitleFont = "Tahoma";
constexpr float kTitleFontSize = 30.f;
// Compared with statusCode's result, never with the transfer state: an answer can arrive as a
// success and still carry this code.
constexpr const char* kAccessTokenRefused = "EA001";

// Connects touch-up-inside of `button` to a member of `view`, held weakly.
void connectTouchUpInside(stage::ControlButton* button, SceneBase* view,
                          void (SceneBase::*member)(stage::Ref*, stage::ControlEvent)) {
    stage::WeakRef<SceneBase> weak(view);
    button->addTargetWithActionForControlEvents(
        view,
        [weak, member](stage::Ref* sender, stage::ControlEvent event) {
            // The member pointers passed in name virtual methods, so the override of the derived
            // screen runs, not the empty one of this class.
            if (SceneBase* self = weak.get()) (self->*member)(sender, event);
        },
        stage::ControlEvent::TouchUpInside);
}

// Removes a node and its children from its parent, stopping their actions and timers.
void removeWithChildren(stage::Node* node) {
    // Null is accepted so that callers can hand over the result of a getter directly, whether or
    // not there is something to remove.
    if (!node) return;
    node->removeAllChildren(true);
    node->removeFromParent(true);
}

}  // namespace

// -- Colours --------------------------------------------------------------------------------

stage::Color3B getCCC3ByType(int type) {
    switch (type) {
        case 2: return stage::Color3B(32, 32, 32);
        case 3: return stage::Color3B(255, 255, 255);
        case 4: return stage::Color3B(0, 0, 0);
        default: return stage::Color3B(109, 132, 182);
    }
}

stage::Color4B getCCC4ByType(int type) { return stage::Color4B(getCCC3ByType(type), 255); }

// -- Chrome ---------------------------------------------------------------------------------

void SceneBase::setBackground() { setBackground(kBackgroundPicture); }

void SceneBase::setBackground(const std::string& file) {
    stage::Size win = getWinSize();
    // The white layer goes in before the picture, which is therefore drawn over it. For the same
    // reason a screen sets its background before its other content.
    if (stage::ColorLayer* white = stage::ColorLayer::create(stage::Color4B(255, 255, 255, 255), win.width, win.height))
        addChild(white);
    if (stage::Sprite* picture = stage::Sprite::create(file)) {
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture);
    }
}

stage::ColorLayer* SceneBase::getTopLayer() const {
    stage::ColorLayer* bar = m_pTopLayer.get();
    // The weak link alone does not prove that the bar is on the view: a bar that was taken off but
    // is still held elsewhere stays alive. Hence the check of the parent.
    return bar && bar->getParent() == this ? bar : nullptr;
}

stage::ControlButton* SceneBase::getTopLayerButtonLeft() const {
    stage::ControlButton* button = m_pTopLayerButtonLeft.get();
    stage::ColorLayer* bar = getTopLayer();
    // A button counts only while it stands on the present bar; one left over from an earlier bar
    // gives null.
    return bar && button && button->getParent() == bar ? button : nullptr;
}

stage::ControlButton* SceneBase::getTopLayerButtonRight() const {
    stage::ControlButton* button = m_pTopLayerButtonRight.get();
    stage::ColorLayer* bar = getTopLayer();
    return bar && button && button->getParent() == bar ? button : nullptr;
}

void SceneBase::setTopLayer() {
    removeTopLayer();
    stage::Size win = getWinSize();
    stage::ColorLayer* bar = stage::ColorLayer::create(getCCC4ByType(1), win.width, kTopLayerHeight);
    if (!bar) return;
    // Places the bar by its lower edge: in a window 1136 high, the bar of 88 starts at 1048.
    bar->setPosition(0, win.height - bar->getContentSize().height);
    addChild(bar);
    m_pTopLayer = bar;
}

void SceneBase::removeTopLayer() {
    // Has to run before the links are reset, since getTopLayer finds the bar through m_pTopLayer.
    // The buttons leave as children of the bar, so their links are merely cleared.
    removeWithChildren(getTopLayer());
    m_pTopLayer.reset();
    m_pTopLayerButtonLeft.reset();
    m_pTopLayerButtonRight.reset();
}

stage::ControlButton* SceneBase::setTopLayerButtonLeft(const std::string& normal, const std::string& pressed) {
    stage::ColorLayer* bar = getTopLayer();
    if (!bar) return nullptr;
    // The earlier button is looked up through the member that is overwritten below, so it has to
    // go first. Left in place, it would lie under the new one.
    removeWithChildren(getTopLayerButtonLeft());
    stage::ControlButton* button = getButtonByFile(normal, pressed);
    const stage::Size& size = button->getContentSize();
    // The position is that of the button's centre: a picture of 80 by 88 is placed at (40, 44) and
    // so touches the left end and the lower edge of the bar.
    button->setPosition(size.width / 2, size.height / 2);
    connectTouchUpInside(button, this, &SceneBase::topLayerLeftButtonCallback);
    bar->addChild(button);
    m_pTopLayerButtonLeft = button;
    return button;
}

stage::ControlButton* SceneBase::setTopLayerButtonRight(const std::string& normal, const std::string& pressed) {
    stage::ColorLayer* bar = getTopLayer();
    if (!bar) return nullptr;
    removeWithChildren(getTopLayerButtonRight());
    stage::ControlButton* button = getButtonByFile(normal, pressed);
    const stage::Size& size = button->getContentSize();
    // Mirrors the left button: in a window 640 wide, a button 80 wide has its centre at 600 and
    // ends at 640. The window's width serves because setTopLayer makes the bar equally wide.
    button->setPosition(getWinSize().width - size.width / 2, size.height / 2);
    connectTouchUpInside(button, this, &SceneBase::topLayerRightButtonCallback);
    bar->addChild(button);
    m_pTopLayerButtonRight = button;
    return button;
}

stage::Label* SceneBase::setTopTitleCenter(const std::string& text) {
    stage::ColorLayer* bar = getTopLayer();
    if (!bar) return nullptr;
    const stage::Size& barSize = bar->getContentSize();
    // Takes one clearance width off either end: a bar of 640 and a picture of 80 leave a box of
    // 480, centred below. If the picture is missing its width is 0 and the title may use the whole
    // bar.
    stage::Size box(barSize.width - 2 * getSizeByFile(kTitleClearancePicture).width, barSize.height);
    stage::Label* title = stage::Label::create(text, kTitleFont, kTitleFontSize, box, stage::TextHAlignment::Center,
                                               stage::TextVAlignment::Center);
    if (!title) return nullptr;
    title->setColor(stage::Color3B(0, 0, 0));
    title->setPosition(barSize.width / 2, barSize.height / 2);
    // No member links to the title, so the returned pointer is the caller's way to change the text
    // later.
    bar->addChild(title);
    return title;
}

// -- Factories ------------------------------------------------------------------------------

stage::Scale9Sprite* SceneBase::getCCScale9SpriteByFile(const std::string& file) {
    stage::Scale9Sprite* sprite = stage::Scale9Sprite::create(file);
    if (!sprite) return nullptr;
    const stage::Size size = sprite->getOriginalSize();
    // The insets describe the stretchable middle, not the border: a picture of 40 by 20 gives a
    // middle of 38 by 18 starting at (1, 1), which leaves one point on each side.
    sprite->setCapInsets(stage::Rect(1, 1, size.width - 2, size.height - 2));
    return sprite;
}

stage::ControlButton* SceneBase::getButtonByFile(const std::string& normal) {
    stage::ControlButton* button = stage::ControlButton::create(getCCScale9SpriteByFile(normal));
    button->setZoomOnTouchDown(false);
    // Held, a button of one picture shows it darker, so that every tap answers; a second
    // picture given for the highlighted state replaces this.
    if (stage::Scale9Sprite* held = getCCScale9SpriteByFile(normal)) {
        // The shade scales each colour channel by 150/255, so 255 is shown as 150 and 102 as 60. A
        // second sprite is made for this because the tint must not touch the normal background.
        held->setColor(stage::Color3B(kHeldShade, kHeldShade, kHeldShade));
        button->setBackgroundSpriteForState(held, stage::ControlState::Highlighted);
    }
    // Fixes the button at the size of its picture, as the backgrounds themselves can stretch to
    // another size.
    button->setPreferredSize(getSizeByFile(normal));
    return button;
}

stage::ControlButton* SceneBase::getButtonByFile(const std::string& normal, const std::string& highlighted) {
    stage::ControlButton* button = getButtonByFile(normal);
    // Replaces the darkened picture set by the one-picture version. If the highlighted file is
    // missing, setButtonSpriteByFile changes nothing and the darkened picture stays in use.
    setButtonSpriteByFile(button, highlighted, stage::ControlState::Highlighted);
    return button;
}

stage::ControlButton* SceneBase::getButtonByFile(const std::string& normal, const std::string& highlighted,
                                                 const std::string& disabled) {
    stage::ControlButton* button = getButtonByFile(normal, highlighted);
    setButtonSpriteByFile(button, disabled, stage::ControlState::Disabled);
    return button;
}

void SceneBase::setButtonSpriteByFile(stage::ControlButton* button, const std::string& file,
                                      stage::ControlState state) {
    if (!button) return;
    if (stage::Scale9Sprite* sprite = getCCScale9SpriteByFile(file)) button->setBackgroundSpriteForState(sprite, state);
}

stage::Menu* SceneBase::getToggleByFile(const std::string& first, const std::string& second) {
    stage::MenuItemImage* one = stage::MenuItemImage::create(first);
    stage::MenuItemImage* two = stage::MenuItemImage::create(second);
    if (!one || !two) return nullptr;
    stage::MenuItemToggle* toggle =
        stage::MenuItemToggle::create({one, two}, stage::MenuItem::bind<SceneBase>(this, &SceneBase::toggleCallback));
    return stage::Menu::create({toggle});
}

stage::MenuItemToggle* SceneBase::getToggleByFile(const std::string& p1, const std::string& p2,
                                                  const std::string& p3, const std::string& p4,
                                                  const std::string& p5) {
    std::vector<stage::MenuItem*> items;
    for (const std::string* file : {&p1, &p2, &p3, &p4, &p5}) {
        stage::MenuItemImage* item = stage::MenuItemImage::create(*file);
        // One missing picture gives up the whole toggle. Leaving it out would shift the states
        // behind it, and toggleCallback would see other positions than the caller laid out.
        if (!item) return nullptr;
        items.push_back(item);
    }
    return stage::MenuItemToggle::create(items, stage::MenuItem::bind<SceneBase>(this, &SceneBase::toggleCallback));
}

stage::Size SceneBase::getSizeByFile(const std::string& file) {
    stage::Sprite* probe = stage::Sprite::create(file);
    // The size is learned by making a sprite that is never added to a node. Callers use the zero
    // size of a missing picture as it is, without a check.
    return probe ? probe->getContentSize() : stage::Size();
}

stage::Size SceneBase::getWinSize() { return stage::Director::getInstance()->getWinSize(); }

void SceneBase::setNodeCenter(stage::Node* node) {
    if (!node) return;
    const stage::Size& size = node->getContentSize();
    node->setPosition(size.width / 2, size.height / 2);
}

void SceneBase::StringReplace(std::string& text, const std::string& from, const std::string& to) {
    // An empty string is found at every position, so without this return the loop below would
    // never end.
    if (from.empty()) return;
    // Searching goes on behind the inserted text. With "a&b", "&" and "&&", the match at 1 gives
    // "a&&b" and the next search starts at 3, past both new characters.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// -- Shared requests ------------------------------------------------------------------------

DataManager* SceneBase::data() { return DataManager::GetSingleton(); }

// Read afresh for each fetch, so a view has to be added to its parent before it asks for data;
// until then the guard is null.
stage::Ref* SceneBase::guardScene() const { return getParent(); }

// The parent is a node and MainFrame is a separate interface, so the cast has to be checked at run
// time. It gives null both for a view without a parent and for one whose parent is no main frame.
MainFrame* SceneBase::getMainFrame() const { return dynamic_cast<MainFrame*>(getParent()); }

std::string SceneBase::statusCode(const Json::Value& answer) {
    std::string code;
    // JsonCpp does not allow access by name on an array or a plain value, so any other kind of
    // answer is left with the empty code.
    if (answer.isObject()) FUtils::JSON::parse(code, "code", answer["status"]);
    return code;
}

void SceneBase::pollNow() {
    if (DataManager* dm = data()) dm->m_iStartupPollCount = kPollNow;
}

int SceneBase::loadStateOf(API_STATE_TOKEN_DEF state, const Json::Value& json) {
    // The code is looked at before the state, because a transfer may have succeeded although the
    // service refused the token. Other answers keep the state they came with.
    if (statusCode(json) != kAccessTokenRefused) return state;
    // A list answered with a refused token holds nothing: ask for a new token once (the
    // opening scene waits while its state is "requested") and the next check asks again.
    DataManager* dm = data();
    // Several lists can be refused by the same expired token. The first refusal sets the requested
    // state and sends; the others find that state and send nothing, so five refused answers lead
    // to one request.
    if (dm && dm->m_iAccessTokenState != kStateRequested) {
        QVLog("access token refused, asking for a new one");
        dm->m_iAccessTokenState = kStateRequested;
        requestAccessToken(guardScene(), {this, &SceneBase::onGetAccessTokenDone});
    }
    // Returned whether or not a request was sent just now, so the list is not taken as held and a
    // later check can fetch it again with the new token.
    return API_STATE_DATA_FAIL;
}

// Leaves the load state alone: loadStateOf marks it as requested before calling, and the callback
// has to deal with the result.
void SceneBase::requestAccessToken(stage::Ref* guard, ApiResultCallback callback) {
    const ServiceSettings& settings = ServiceSettings::get();
    ZADUDAV::Application::doGetAccessToken(true, guard, std::move(callback), kGrantType, settings.OAuthClientId,
                                           settings.OAuthClientSecret, FDeviceInfo::GetUserAgent());
}

void SceneBase::requestAuthToken(stage::Ref* guard, ApiResultCallback callback) {
    DataManager* dm = data();
    // Without a data manager there is neither a token nor a user to send, so no request goes out
    // and the callback is not handed on.
    if (!dm) return;
    ZADUDAV::Application::doGetAuthToken(true, guard, std::move(callback), dm->m_strAccessToken,
                                         dm->m_userInfo.strCuId, FDeviceInfo::GetUserAgent());
}

std::string SceneBase::guideDate(const std::tm& day) {
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so the test for a leading zero is made on the
    // raw month: 8 is September and gives "09", 9 is October and gives "10". 5 March 2024 has the
    // fields 124, 2 and 5 and gives "20240305".
    std::snprintf(text, sizeof text, "%d%s%d%s%d", day.tm_year + 1900, day.tm_mon <= 8 ? "0" : "", day.tm_mon + 1,
                  day.tm_mday <= 9 ? "0" : "", day.tm_mday);
    return text;
}

// -- Hooks and fetches ----------------------------------------------------------------------

void SceneBase::topLayerLeftButtonCallback(stage::Ref*, stage::ControlEvent) {}

void SceneBase::topLayerRightButtonCallback(stage::Ref*, stage::ControlEvent) {}

void SceneBase::toggleCallback(stage::Ref*) {}

void SceneBase::checkViewData() {}

bool SceneBase::onBackKey() { return false; }

void SceneBase::doLoginVexoGuest() {
    // The guest signs in with the same request as a member, with account and password left empty.
    ZADUDAV::Auth::doLoginVexo(true, guardScene(), {this, &SceneBase::onLoginDone}, kServiceCode, "", "", "",
                               FDeviceInfo::GetUserAgent(), "");
}

void SceneBase::doLoginVexo() {
    DataManager* dm = data();
    if (!dm) return;
    // The settings view stands inside the main frame: its scene is the frame's parent.
    stage::Node* parent = getParent();
    ZADUDAV::Auth::doLoginVexo(true, parent ? parent->getParent() : nullptr, {this, &SceneBase::onLoginDone},
                               kServiceCode, dm->m_userInfo.account, dm->m_userInfo.password, "",
                               FDeviceInfo::GetUserAgent(), "");
}

void SceneBase::onLoginDone(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&) {
    DataManager* dm = data();
    // A refused sign-in leaves nobody signed in (-1): no group to join then.
    if (state != API_STATE_SUCCESS || !dm || dm->m_userInfo.iUserPrivilege == -1) return;
    // The privilege comes from the data manager, not from the answer, so the data manager has to
    // have taken in the sign-in before this runs. 0 gives "nonmember"; any other value that gets
    // here gives "member".
    const char* group = dm->m_userInfo.iUserPrivilege != 0 ? "member" : "nonmember";
    PushNotification::ChangeGroupCode(group, dm->m_userInfo.strCuId);
}

void SceneBase::doApiResultDone() {}

void SceneBase::doAuthToken() { requestAuthToken(guardScene(), {this, &SceneBase::onGetAuthTokenDone}); }

void SceneBase::onGetAuthTokenDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {}

void SceneBase::doAccessToken() {
    DataManager* dm = data();
    if (!dm || dm->m_iAccessTokenState == API_STATE_SUCCESS) return;
    requestAccessToken(guardScene(), {this, &SceneBase::onGetAccessTokenDone});
}

void SceneBase::onGetAccessTokenDone(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    // Stored without going through loadStateOf, which could send for yet another token in reply to
    // a token answer. This also ends the requested state, so a later refusal can ask again.
    dm->m_iAccessTokenState = state;
    if (state == API_STATE_SUCCESS) pollNow();
}

void SceneBase::doGetChannelList() {
    DataManager* dm = data();
    if (!dm || dm->m_iChannelListState == API_STATE_SUCCESS) return;
    ZADUDAV::Channel::doGetChannelList(true, guardScene(), {this, &SceneBase::onGetChannelListDone},
                                       dm->m_strAccessToken, dm->getApiDeviceCode(), "", "", "100");
}

void SceneBase::onGetChannelListDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    // The filtered state is stored, not the raw one: a refused token must not be filed as success,
    // since doGetChannelList would then never ask again.
    dm->m_iChannelListState = loadStateOf(state, json);
    if (dm->m_iChannelListState == API_STATE_SUCCESS) pollNow();
}

// Sends one round of guide requests, one for each listed channel whose guide is missing, up to the
// batch limit. The channel list has to be loaded first; with an empty list nothing is sent and the
// load state stays as it is.
void SceneBase::doGetQueryEPG() {
    DataManager* dm = data();
    if (!dm || dm->m_iGuideState == API_STATE_SUCCESS) return;
    // Taken once, so that all requests of the round and the comparison with the previous round use
    // the same day even if midnight passes.
    const std::string today = guideDate(FClock::localTime(FClock::now()));
    // A round after a failed one asks only for the channels still without today's guide;
    // a new day, or a round after a complete one, asks for every channel.
    if (today != dm->m_strGuideDate || m_setGuideMissing.empty()) {
        // On a new day the set may still hold channels missed the day before, some of which may
        // have left the list.
        m_setGuideMissing.clear();
        for (const DataChannelList& channel : dm->m_vecChannelList) m_setGuideMissing.insert(channel.channelcode);
    }
    // Has to follow the comparison above, which needs the date of the previous round.
    dm->m_strGuideDate = today;
    // Answers always come on a later tick, so the list cannot change under the loop.
    m_iGuidePending = 0;
    // A failure of an earlier round must not decide the outcome of this one.
    m_iGuideFailState = API_STATE_SUCCESS;
    m_bGuideRound = true;
    m_iGuideAccepted = m_iGuideRefused = 0;
    for (const DataChannelList& channel : dm->m_vecChannelList) {
        if (m_setGuideMissing.count(channel.channelcode) == 0) continue;
        // A batch of 0 means no limit. With a batch of 24 the loop stops after 24 requests, and
        // the channels not reached stay in m_setGuideMissing for a later round.
        if (m_iGuideBatch > 0 && m_iGuidePending >= m_iGuideBatch) break;
        ++m_iGuidePending;
        ZADUDAV::Channel::doGetChannelQueryEPG(true, guardScene(), {this, &SceneBase::onGetQueryEPGDone},
                                               dm->m_strAccessToken, channel.channelcode, today, today, "");
    }
}

// Counts one guide answer and, when the round is finished, decides between complete and failed.
// The tag is used as the channel code that the request was sent for.
void SceneBase::onGetQueryEPGDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) {
    DataManager* dm = data();
    if (!dm) return;
    // Called once per answer and kept, since the call may itself send for a new access token.
    const int answered = loadStateOf(state, json);
    if (answered == API_STATE_SUCCESS) {
        m_setGuideMissing.erase(tag);
        ++m_iGuideAccepted;
    } else {
        m_iGuideFailState = answered;
        // Refusals are counted apart from other failures, because only they limit the size of the
        // next round.
        if (statusCode(json) == kAccessTokenRefused) ++m_iGuideRefused;
    }
    // An answer that no round has counted must not push the number below zero, as the tests for 0
    // below would then fail.
    if (m_iGuidePending > 0) --m_iGuidePending;
    // With 100 channels, 12 accepted and 88 refused, the next round asks for 24. If none was
    // accepted it still asks for 2, so that progress remains possible. A round without refusals
    // sets 0 and lifts the limit.
    if (m_iGuidePending == 0 && m_bGuideRound) {
        // A token that runs out within a round gets the rest of the round refused: the
        // next round asks for about as many channels as the last token served, not for
        // every one still missing.
        m_iGuideBatch = m_iGuideRefused > 0 ? 2 * std::max(m_iGuideAccepted, 1) : 0;
    }
    // Complete means that no channel is missing here and that the data manager's map has at least
    // as many guides as there are channels. If a round of 24 succeeds with 64 channels left, the
    // other branch files API_STATE_DATA_FAIL, and the next round asks for all 64, since the limit
    // was lifted above.
    if (m_setGuideMissing.empty() && dm->m_mapEpg.size() >= dm->m_vecChannelList.size()) {
        dm->m_iGuideState = answered;
        if (answered == API_STATE_SUCCESS) pollNow();
    } else if (m_iGuidePending == 0 && (m_bGuideRound || m_iGuideFailState != API_STATE_SUCCESS)) {
        // Every answer of the round is in and some channel has no guide: failed, so that
        // the next check asks again (for those channels) instead of waiting for an answer
        // that cannot come.
        dm->m_iGuideState = m_iGuideFailState != API_STATE_SUCCESS ? m_iGuideFailState : API_STATE_DATA_FAIL;
    }
    // Cleared last, because both the batch size and the failure branch depend on it.
    if (m_iGuidePending == 0) m_bGuideRound = false;
}

void SceneBase::doGetNowPlaying() {
    DataManager* dm = data();
    if (!dm) return;
    // The requests go by channel code, so the list comes first. This call then ends without asking
    // for programmes; the caller has to call again once the list is there.
    if (dm->m_iChannelListState != API_STATE_SUCCESS) {
        doGetChannelList();
        return;
    }
    if (dm->m_iNowPlayingState == API_STATE_SUCCESS) return;
    for (const DataChannelList& channel : dm->m_vecChannelList) {
        // Channels already loaded are skipped, so a repeated call asks again just for the rest.
        // The lookup adds an entry for a channel the map does not know yet.
        if (dm->m_mapNowPlaying[channel.channelcode].state == API_STATE_SUCCESS) continue;
        ZADUDAV::Channel::doGetChannelNowPlaying(true, guardScene(), {this, &SceneBase::onGetNowPlayingDone},
                                                 dm->m_strAccessToken, channel.channelcode);
    }
}

void SceneBase::onGetNowPlayingDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) {
    DataManager* dm = data();
    // Once all channels are loaded, late answers are dropped here, so they cannot overwrite a good
    // entry or build the view a second time.
    if (!dm || dm->m_iNowPlayingState == API_STATE_SUCCESS) return;
    dm->m_mapNowPlaying[tag].state = loadStateOf(state, json);
    for (const DataChannelList& channel : dm->m_vecChannelList) {
        // One channel without a programme is enough to hand the decision back to checkViewData.
        // With three channels loading one after another, the first two answers end here and the
        // third goes on to doApiResultDone.
        if (dm->m_mapNowPlaying[channel.channelcode].state != API_STATE_SUCCESS) {
            checkViewData();
            return;
        }
    }
    dm->m_iNowPlayingState = API_STATE_SUCCESS;
    doApiResultDone();
}

void SceneBase::doGetListCategoryByShelf() {
    DataManager* dm = data();
    if (!dm || dm->m_iCategoryByShelfState == API_STATE_SUCCESS) return;
    ZADUDAV::Shelf::doListCategoryByShelf(true, guardScene(), {this, &SceneBase::onGetListCategoryByShelfDone},
                                          dm->m_strAccessToken);
}

void SceneBase::onGetListCategoryByShelfDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    dm->m_iCategoryByShelfState = loadStateOf(state, json);
    if (dm->m_iCategoryByShelfState == API_STATE_SUCCESS) pollNow();
}

void SceneBase::doGetListShelfByCategory() {}

void SceneBase::onGetListShelfByCategoryDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {}

void SceneBase::doGetListVideoCategory() {
    DataManager* dm = data();
    if (!dm || dm->m_iVideoCategoryState == API_STATE_SUCCESS) return;
    // A cached list may serve: the categories change rarely.
    ZADUDAV::VideoCategory::doListVideoCategory(false, guardScene(), {this, &SceneBase::onGetListVideoCategoryDone},
                                                dm->m_strAccessToken, 1, 100);
}

void SceneBase::onGetListVideoCategoryDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    DataManager* dm = data();
    if (!dm) return;
    dm->m_iVideoCategoryState = loadStateOf(state, json);
    if (dm->m_iVideoCategoryState == API_STATE_SUCCESS) pollNow();
}

void SceneBase::doGetListMovieCategory() {
    DataManager* dm = data();
    if (!dm || dm->m_iMovieCategoryState == API_STATE_SUCCESS) return;
    // Neither a guard nor a callback is passed, so no answer method of this class belongs to this
    // request, and its load state is read here but not written.
    ZADUDAV::Media::doGetListMovieCategory();
}

// -- Life -----------------------------------------------------------------------------------

void SceneBase::onEnterTransitionDidFinish() {
    FBaseScene::onEnterTransitionDidFinish();
    // Runs each time the view has finished entering, not just the first time. The load state
    // checks in the fetches keep data already held from being requested again.
    checkViewData();
}

void SceneBase::onExit() {
    // Actions and timers are dropped, not paused, so a view that is shown again has to start its
    // own anew.
    stopAllActions();
    unscheduleAllCallbacks();
    stage::TextureCache::getInstance().removeUnusedTextures();
    FBaseScene::onExit();
}
