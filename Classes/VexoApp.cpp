#include "Classes/VexoApp.h"

#include "Classes/AppEntry.h"
#include "Classes/screens/open/SceneOpen.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/platform/FocusSpeaker.h"
#include "Classes/toolkit/PictureLabels.h"
#include "Classes/platform/PushNotification.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"

namespace {

std::function<void(const std::string&)>& launchObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

void step(const char* name) {
    if (launchObserver()) launchObserver()(name);
}

// A settings file may shorten the HTTP client's bounds (a test service that stalls).
void applyHttpBounds(const ServiceSettings& settings) {
    if (settings.ConnectTimeoutSeconds <= 0 && settings.NoProgressTimeoutSeconds <= 0) return;
    FHttpClient* client = FHttpClient::getInstance();
    if (settings.ConnectTimeoutSeconds > 0) client->setConnectTimeout(settings.ConnectTimeoutSeconds);
    if (settings.NoProgressTimeoutSeconds > 0) client->setNoProgressTimeout(settings.NoProgressTimeoutSeconds);
}

}  // namespace

void VexoApp::setLaunchObserver(std::function<void(const std::string&)> observer) {
    launchObserver() = std::move(observer);
}

bool VexoApp::applicationDidFinishLaunching() {
    // Without its services the app can do nothing; the host reports why it stopped.
    step("ServiceSettings::load");
    std::string error;
    if (!ServiceSettings::loadFromEnvironment(error)) {
        QVLog("cannot start: %s", error.c_str());
        return false;
    }
    applyHttpBounds(ServiceSettings::get());
    step("DataManager::Initialize");
    m_dataManager.Initialize();
    DataBaseManager::s_DataBaseManager = &m_dataManager;
    step("GAIManager::Initialize");
    m_gaiManager.Initialize();
    step("Player::Initialize");
    m_player.Initialize();
    step("Facebook::Initialize");
    m_facebook.Initialize();
    step("logs off");
    ApiBaseTaskHelper::s_bShowLog = false;
    CCResourceLoader::s_bShowLog = false;
    step("ApiBaseTaskHelper::InitCacheInfo");
    ApiBaseTaskHelper::InitCacheInfo();
    // A full disk takes cached answers first, never the settings or the key.
    stage::FileUtils::setSpaceReliever([](std::size_t needed) { return TaskDataCache::FreeOldestEntries(needed); });
    step("checkTomorrow");
    DataManager::GetSingleton()->checkTomorrow(false);
    step("addSearchPath");
    stage::FileUtils::getInstance().addSearchPath(GetResourcePath());
    step("LoadFromFile");
    LoadFromFile("HelloWorldProj.xml");
    // The push configuration is a resource: it is found through the search path added
    // above, and it must be loaded before the host's first device token can arrive.
    step("PushNotification::ServiceRegister");
    PushNotification::ServiceRegister();
    FocusSpeaker::install();
    PictureLabels::install();
    step("runWithScene");
    stage::Director::getInstance()->runWithScene(SceneOpen::scene());
    return true;
}

void VexoApp::applicationWillEnterForeground() { FBaseApp::applicationWillEnterForeground(); }

void VexoNativeInit(int width, int height) {
    auto* director = stage::Director::getInstance();
    if (!director->getOpenGLView()) {
        stage::GLView::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // The application lives as long as the process: it is never deleted, so that
        // nothing released at exit can reach a destroyed manager.
        static VexoApp* application = new VexoApp();
        application->run();
        return;
    }
    // The host recreated its surface: rebuild what holds graphics state.
    stage::TextureCache::getInstance().reloadAllTextures();
    stage::Director::getInstance()->markFrameDamaged();
    stage::NotificationCenter::getInstance().postNotification("event_come_to_foreground");
}
