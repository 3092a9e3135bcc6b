#include "Classes/screens/open/SceneOpen.h"

#include <cstdio>

#include "Classes/screens/frame/VexoSceneMain.h"
#include "Classes/data/CredentialStore.h"
#include "Classes/data/DataManager.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVMedia.h"
#include "Classes/platform/DeviceMgr.h"
#include "Classes/platform/PushNotification.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr const char* kPollKey = "SceneOpen::delaySchedule";

// The retry notice: a quiet band low on the splash.
constexpr const char* kNoticeFont = "Tahoma";
constexpr float kNoticeFontSize = 28.f;
constexpr float kNoticeHeight = 120.f;
constexpr float kNoticeY = 0.14f;  // of the design height, the band's centre
constexpr unsigned char kNoticeAlpha = 150;
constexpr unsigned char kNoticeTextOpacity = 230;
constexpr const char* kCannotReach = "無法連線到服務";
constexpr const char* kRetryingNow = "正在重新連線…";
constexpr const char* kRetryIn = "%d 秒後重試，輕觸畫面可立即重試";

// The loads the hand-over waits for.
constexpr int DataManager::*kLoadStates[] = {
    &DataManager::m_iAccessTokenState,     &DataManager::m_iChannelListState,
    &DataManager::m_iGuideState,           &DataManager::m_iCategoryByShelfState,
    &DataManager::m_iVideoCategoryState,   &DataManager::m_iMovieCategoryState,
};

// The user joins the push group of their kind, unless they switched notifications off;
// then the server learns the on/off choice, the host side's own choice last.
void setUpPush(const UserInfo& user) {
    const std::string group = user.iUserPrivilege != 0 ? "member" : "nonmember";
    const std::string& cuid = user.strCuId;
    if (!PushNotification::LoadCloseNotification()) {
        QVLog("register Push");
        PushNotification::ChangeGroupCode(group, cuid);
    }
    PushNotification::ChangeCloseNotification(PushNotification::LoadCloseNotification(), group, cuid);
    const std::string choice = stage::UserDefault::getInstance().getStringForKey(SettingsKeys::kVexoPush, "");
    if (choice == "open") PushNotification::ChangeCloseNotification(false, group, cuid);
    if (choice == "close") PushNotification::ChangeCloseNotification(true, group, cuid);
}

}  // namespace

stage::Scene* SceneOpen::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (SceneOpen* layer = SceneOpen::create()) scene->addChild(layer);
    return scene;
}

SceneOpen* SceneOpen::create() {
    auto* layer = new SceneOpen();
    return stage::autoreleasedOrNull(layer, layer->init());
}

bool SceneOpen::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);

    if (DataManager* dm = data()) dm->m_iViewIndex = -1;
    ZADUDAV::Media::doGetMovieSetting();

    // The splash is sized for the frame: place it under a frame-sized design resolution,
    // then centre it in the real design area.
    auto* view = stage::GLView::getInstance();
    stage::Size saved = view->getDesignResolutionSize();
    m_fDesignWidth = saved.width;
    m_fDesignHeight = saved.height;
    stage::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, stage::ResolutionPolicy::ShowAll);
    stage::Sprite* splash = stage::Sprite::create("open_iPhone5.png");
    if (splash) {
        splash->setPosition(static_cast<float>(static_cast<int>(frame.width / 2)), frame.height / 2);
        addChild(splash);
    }
    view->setDesignResolutionSize(m_fDesignWidth, m_fDesignHeight, stage::ResolutionPolicy::ExactFit);
    if (splash) splash->setPosition(m_fDesignWidth / 2, m_fDesignHeight / 2);
    setShowVer();
    buildRetryNotice();
    return true;
}

void SceneOpen::setShowVer() {
    auto& files = stage::FileUtils::getInstance();
    Json::Value config;
    FUtils::JSON::parseText(files.getStringFromFile(files.fullPathForFilename("PushConfig")), config);
    const Json::Value& staging = config.isObject() ? config["staging"] : Json::Value::nullSingleton();
    const char* server = staging.isBool() && staging.asBool() ? "S" : "P";

    // A host without a version name shows an empty one rather than nothing at all.
    std::string version = DeviceMgr::getReleaseVer().value_or("");
    char text[256];
    std::snprintf(text, sizeof text, "%s(%d) (%s%s)", version.c_str(), DeviceMgr::getBuildVer(), "P", server);
    stage::Label* label = stage::Label::create(text, "Arial", 24);
    if (!label) return;
    label->setAnchorPoint(stage::Point(0, 0));
    label->setPosition(0, 0);
    label->setColor(stage::Color3B::white());
    label->setOpacity(125);
    addChild(label);
}

// -- Polling and checks ---------------------------------------------------------------------

void SceneOpen::onEnterTransitionDidFinish() {
    if (DataManager* dm = data()) dm->m_iStartupPollCount = 0;
    // The timer belongs to this layer and ends with it.
    schedule([this](float dt) { delaySchedule(dt); }, kPollInterval, kPollKey);
    SceneBase::onEnterTransitionDidFinish();
}

void SceneOpen::delaySchedule(float) {
    DataManager* dm = data();
    if (!dm || dm->m_iStartupPollCount < 0) {
        unschedule(kPollKey);
        return;
    }
    observeLoads();
    // A failed round is tried again as soon as its wait is over, not at the next regular
    // check, so that the waits are the ones the notice announces.
    if (m_retry.isWaiting() && m_retry.isDue(appTime())) dm->m_iStartupPollCount = kPollNow;
    if (dm->m_iStartupPollCount > kPollsPerCheck) {
        dm->m_iStartupPollCount = 0;
        checkViewData();
    }
    ++dm->m_iStartupPollCount;
    updateRetryNotice();
}

void SceneOpen::checkViewData() {
    DataManager* dm = data();
    if (!dm || dm->m_iViewIndex != -1) return;
    // While the service fails, the failed requests wait for their turn.
    if (!m_retry.beginCheck(appTime())) return;

    // A request still out is never sent again: one renewal and one sign-in at a time.
    if (!dm->m_strAuthToken.empty() && !m_bAuthTokenOut) {
        m_bAuthTokenOut = true;
        doAuthToken();
    }

    if (dm->m_userInfo.iUserPrivilege == -1 && m_iLoginState != kStateRequested) {
        m_iLoginState = kStateRequested;
        const std::string account = CredentialStore::getAccount();
        if (!account.empty()) {
            dm->m_userInfo.account = account;
            dm->m_userInfo.password = CredentialStore::getPassword();
            doLoginVexo();
        } else {
            doLoginVexoGuest();
        }
    }

    // The token and the channel list come one after the other: the rest needs both.
    if (dm->m_iAccessTokenState != API_STATE_SUCCESS) {
        if (dm->m_iAccessTokenState == kStateRequested) return;
        dm->m_iAccessTokenState = kStateRequested;
        doAccessToken();
        return;
    }
    if (dm->m_iChannelListState != API_STATE_SUCCESS) {
        if (dm->m_iChannelListState == kStateRequested) return;
        dm->m_iChannelListState = kStateRequested;
        doGetChannelList();
        return;
    }

    struct Fetch {
        int DataManager::*state;
        void (SceneBase::*request)();
    };
    static constexpr Fetch kRest[] = {
        {&DataManager::m_iGuideState, &SceneBase::doGetQueryEPG},
        {&DataManager::m_iCategoryByShelfState, &SceneBase::doGetListCategoryByShelf},
        {&DataManager::m_iVideoCategoryState, &SceneBase::doGetListVideoCategory},
        {&DataManager::m_iMovieCategoryState, &SceneBase::doGetListMovieCategory},
    };
    for (const Fetch& fetch : kRest) {
        int& state = dm->*fetch.state;
        if (state == API_STATE_SUCCESS || state == kStateRequested) continue;
        state = kStateRequested;
        (this->*fetch.request)();
    }
    doApiResultDone();
}

void SceneOpen::doApiResultDone() {
    DataManager* dm = data();
    // Not before the polling has begun, nor after the hand-over.
    if (!dm || dm->m_iStartupPollCount < 0) return;
    for (int DataManager::*state : kLoadStates) {
        if (dm->*state != API_STATE_SUCCESS) return;
    }
    if (dm->m_userInfo.iUserPrivilege == -1) return;
    // A later answer may bring another check within the second: one hand-over only.
    if (getActionByTag(kHandOverActionTag)) return;
    QVLog("start-up data loaded, main frame in %.1f s", kHandOverDelay);

    stage::Sequence* handOver = stage::Sequence::create({
        stage::DelayTime::create(kHandOverDelay),
        stage::CallFuncN::create([](stage::Node* node) {
            if (auto* open = dynamic_cast<SceneOpen*>(node)) open->callBackChangeScene(node);
        }),
    });
    handOver->setTag(kHandOverActionTag);
    runAction(handOver);
}

void SceneOpen::callBackChangeScene(stage::Node*) {
    // This layer leaves its scene below; it stays alive until the hand-over is done.
    stage::RefPtr<SceneOpen> protector(this);
    onResetDesignResolutionSize();
    DataManager* dm = data();
    if (dm) dm->m_iStartupPollCount = -1;
    unschedule(kPollKey);

    stage::Scene* next = VexoSceneMain::scene();
    if (dm) setUpPush(dm->m_userInfo);
    if (stage::TransitionScene* fade = stage::TransitionScene::createFade(kFadeDuration, next))
        stage::Director::getInstance()->replaceScene(fade);

    removeAllChildren(true);
    removeFromParent(true);
}

// -- Failures -------------------------------------------------------------------------------

double SceneOpen::appTime() { return stage::Director::getInstance()->getAppTime(); }

void SceneOpen::onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) {
    m_bAuthTokenOut = false;
    SceneBase::onGetAuthTokenDone(state, json, tag);
}

void SceneOpen::onLoginDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) {
    SceneBase::onLoginDone(state, json, tag);
    DataManager* dm = data();
    const bool signedIn = dm && dm->m_userInfo.iUserPrivilege != -1;
    // A sign-in the service turned down holds up the start as much as one that failed.
    if (state == API_STATE_SUCCESS) {
        m_iLoginState = signedIn ? API_STATE_SUCCESS : API_STATE_DATA_FAIL;
    } else if (!signedIn) {
        m_iLoginState = state;
    }
}

void SceneOpen::observeLoads() {
    DataManager* dm = data();
    if (!dm) return;
    int progress = static_cast<int>(dm->m_mapEpg.size());
    bool failed = m_iLoginState != 0 && m_iLoginState != kStateRequested && m_iLoginState != API_STATE_SUCCESS;
    bool out = m_iLoginState == kStateRequested;
    if (dm->m_userInfo.iUserPrivilege != -1) ++progress;
    for (int DataManager::*state : kLoadStates) {
        const int value = dm->*state;
        if (value == API_STATE_SUCCESS) {
            ++progress;
        } else if (value == kStateRequested) {
            out = true;
        } else if (value != 0) {
            failed = true;
        }
    }
    const double now = appTime();
    if (progress > m_iProgress) m_retry.noteProgress(now);
    // A service that takes the requests and never answers counts as failing once they
    // have waited kAnswerWait; they are not sent again while they are out.
    if (!out || progress > m_iProgress || m_dOutSince < 0) m_dOutSince = out ? now : -1;
    if (out && now - m_dOutSince >= kAnswerWait) failed = true;
    m_iProgress = progress;
    if (failed) m_retry.noteFailure(now);
}

void SceneOpen::onTouchesEnded(const std::vector<stage::Touch*>&) {
    if (!m_retry.isWaiting()) return;
    QVLog("start-up: trying again at once");
    m_retry.retryNow(appTime());
    if (DataManager* dm = data()) {
        if (dm->m_iStartupPollCount >= 0) dm->m_iStartupPollCount = kPollNow;
    }
    updateRetryNotice();
}

void SceneOpen::buildRetryNotice() {
    stage::ColorLayer* band =
        stage::ColorLayer::create(stage::Color4B(0, 0, 0, kNoticeAlpha), m_fDesignWidth, kNoticeHeight);
    if (!band) return;
    band->setPosition(0, kNoticeY * m_fDesignHeight - kNoticeHeight / 2);
    band->setVisible(false);
    stage::Label* label =
        stage::Label::create("", kNoticeFont, kNoticeFontSize, stage::Size(m_fDesignWidth * 0.9f, kNoticeHeight),
                             stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    if (label) {
        label->setColor(stage::Color3B::white());
        label->setOpacity(kNoticeTextOpacity);
        label->setPosition(m_fDesignWidth / 2, kNoticeHeight / 2);
        band->addChild(label);
    }
    addChild(band, 1);
    m_pRetryNotice = band;
    m_pRetryLabel = label;
}

stage::Node* SceneOpen::getRetryNotice() const { return m_pRetryNotice.get(); }

std::string SceneOpen::getRetryText() const {
    stage::Node* notice = m_pRetryNotice.get();
    stage::Label* label = m_pRetryLabel.get();
    return notice && label && notice->isVisible() ? label->getString() : std::string();
}

void SceneOpen::updateRetryNotice() {
    stage::Node* notice = m_pRetryNotice.get();
    stage::Label* label = m_pRetryLabel.get();
    if (!notice || !label) return;
    notice->setVisible(m_retry.isFailing());
    if (!m_retry.isFailing()) return;
    std::string text = std::string(kCannotReach) + "\n";
    const int left = m_retry.isWaiting() ? m_retry.secondsLeft(appTime()) : 0;
    if (left > 0) {
        char line[128];
        std::snprintf(line, sizeof line, kRetryIn, left);
        text += line;
    } else {
        text += kRetryingNow;
    }
    if (label->getString() != text) label->setString(text);
}

void SceneOpen::onResetDesignResolutionSize() {
    stage::GLView::getInstance()->setDesignResolutionSize(m_fDesignWidth, m_fDesignHeight,
                                                          stage::ResolutionPolicy::ExactFit);
}
