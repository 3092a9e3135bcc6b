/*
 * Builds the small app world a screen test runs in, drives it frame by frame and takes it down
 * again. SetUp points process-wide singletons (file paths, host bridge, data manager, service
 * settings, log sink) at test ones and TearDown restores or clears them, so the two must be kept
 * in step. A test sends touches through the director's dispatcher and advances time with step,
 * which runs a frame and then lets the HTTP client hear from the stub.
 */
#include "unit/screens/ScreenTest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "Classes/platform/PushNotification.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Renderer.h"

namespace screentest {

namespace {

// Shared by the down, move and up helpers, so that they count as one finger.
constexpr int kTouchId = 1;

}  // namespace

std::string sourceDir() {
    const char* dir = std::getenv("VEXO_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string buildDir() {
    const char* dir = std::getenv("VEXO_BUILD_DIR");
    return dir ? dir : ".";
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fixtureText(const std::string& folder, const std::string& name) {
    const std::string path = sourceDir() + "/tests/fixtures/" + folder + "/" + name;
    // EXPECT records the failure and goes on, since ASSERT cannot be used in a function that
    // returns a value; a missing file then yields an empty text.
    EXPECT_TRUE(std::filesystem::exists(path)) << "missing fixture " << folder << "/" << name;
    return fileText(path);
}

Json::Value parseJson(const std::string& text) {
    Json::Value json;
    if (!FUtils::JSON::parseText(text, json)) return Json::Value();
    return json;
}

Json::Value fixtureJson(const std::string& folder, const std::string& name) {
    Json::Value json;
    std::string errors;
    EXPECT_TRUE(FUtils::JSON::parseText(fixtureText(folder, name), json, &errors)) << folder << "/" << name << ": "
                                                                                 << errors;
    return json;
}

// -- Set-up and tear-down -------------------------------------------------------------------

void ScreenTest::SetUp() {
    // Debug lines of the dispatcher and the overlays would drown the test output.
    stage::setLogSink([](stage::LogLevel level, const std::string& tag, const std::string& message) {
        if (level != stage::LogLevel::Debug) std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
    });
    ASSERT_GT(service.port(), 0);
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    auto* glView = stage::GLView::getInstance();
    glView->setFrameSize(640, 1136);
    // Window and design size are equal, so one design unit is one window pixel and centreOf can be
    // used as a touch position unchanged.
    glView->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(glView);
    auto& files = stage::FileUtils::getInstance();
    // Kept before they are overwritten: the file utilities are shared by the whole process, and
    // TearDown hands these values back.
    savedRoot_ = files.getResourceRoot();
    savedPaths_ = files.getSearchPaths();
    files.setResourceRoot(sourceDir() + "/Resources");
    files.setSearchPaths({"Vexo640x1136"});

    clockAndFolder_.setUp("vexo-screen");
    // A fatal assertion inside the helper only leaves the helper, so SetUp has to check and stop
    // by itself.
    if (HasFatalFailure()) return;
    writable = clockAndFolder_.folder();

    host = &InProcessHostBridge::installNew();
    host->setHandler(HostMethods::kDeviceUserAgent, [](const HostBridge::Args&) { return HostValue("UA-test/1.0"); });
    host->setHandler(HostMethods::kDeviceTablet, [](const HostBridge::Args&) { return HostValue(false); });
    host->setHandler(HostMethods::kDeviceMacAddress,
                     [](const HostBridge::Args&) { return HostValue("00:11:22:33:44:55"); });
    host->setHandler(HostMethods::kDeviceName, [](const HostBridge::Args&) { return HostValue("Pixel 7"); });
    host->setHandler(HostMethods::kPlayVideo, [this](const HostBridge::Args& args) {
        // A request without arguments is kept as an empty string, so the size of plays still
        // equals the number of requests.
        plays.push_back(args.empty() ? std::string() : args[0].asString());
        return HostValue();
    });
    host->setHandler(HostMethods::kSetPlayerViewVisible, [this](const HostBridge::Args& args) {
        playerVisibility.push_back(!args.empty() && args[0].asBool());
        return HostValue();
    });
    FDeviceInfo::ResetForTests();
    PushNotification::ResetForTests();

    dm = std::make_unique<DataManager>();
    dm->Initialize();
    // A borrowed pointer: dm stays the owner, which is why TearDown clears this before it frees
    // dm.
    DataBaseManager::s_DataBaseManager = dm.get();
    player = std::make_unique<Player>();
    player->Initialize();

    ServiceSettings settings;
    settings.ContentApiBaseUrl = service.baseUrl();
    settings.AccountApiBaseUrl = service.baseUrl() + "account/";
    settings.OAuthClientSecret = "test-secret";
    settings.ConfigPropertiesUrl = service.baseUrl() + "conf/Vexo2Production.properties";
    settings.TypeConfUrl = service.baseUrl() + "conf/type.conf";
    ServiceSettings::install(settings);

    ApiBaseTaskHelper::s_bShowLog = false;
    // Tasks, cached answers and queued loads are static state, so what an earlier test in the
    // process left is dropped before the scene starts.
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);
    CCResourceLoader::ClearQueue();

    service.answer(kAccessTokenPath, "access_token=fresh-token", 200, "text/plain");
    service.answer(kAuthTokenPath, "auth_token=fresh-auth", 200, "text/plain");

    // Labels made from here on have their real size, as in the app.
    stage::Renderer::installTextMeasurer();
    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    frames(1);
}

// Goes from users to what they use: pending work first, then the scene and the director, then the
// picture caches, and the data objects after that. The log sink goes last, so debug lines written
// during the tear-down are still filtered.
void ScreenTest::TearDown() {
    touches().forgetTouches();
    ApiBaseTaskHelper::ClearPending();
    CCResourceLoader::ClearQueue();
    TaskDataCache::ClearCache(false);
    ServiceSettings::reset();
    scene.reset();
    stage::Director::getInstance()->reset();
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    auto& files = stage::FileUtils::getInstance();
    files.setResourceRoot(savedRoot_);
    files.setSearchPaths(savedPaths_);
    DataBaseManager::s_DataBaseManager = nullptr;
    player.reset();
    dm.reset();
    PushNotification::ResetForTests();
    FDeviceInfo::ResetForTests();
    // The play and visibility handlers captured this fixture, so the bridge is uninstalled before
    // the fixture is destroyed.
    HostBridge::install(nullptr);
    clockAndFolder_.tearDown();
    stage::setLogSink(nullptr);
}

// -- Frames ---------------------------------------------------------------------------------

void ScreenTest::frames(int n) {
    for (int i = 0; i < n; ++i) stage::Director::getInstance()->mainLoop(kFrame);
}

void ScreenTest::step() {
    stage::Director::getInstance()->mainLoop(kFrame);
    FHttpClient::getInstance()->waitForActivity(3);
}

void ScreenTest::runFor(double seconds) {
    // Rounds up to whole frames: 0.02 s is about 1.2 frames and runs 2, while 1.0 s gives about
    // 59.999997 and runs 60. The small subtraction keeps a quotient that rounding left a hair
    // above a whole number from costing an extra frame.
    const int n = static_cast<int>(std::ceil(seconds / kFrame - 1e-6));
    for (int i = 0; i < n; ++i) step();
}

// Tests the condition before each step and once more after the last, so a condition that already
// holds costs no frame and one met by the final frame still counts.
bool ScreenTest::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

// Returns true at once, without a frame, when nothing is pending yet; a request that only starts
// in a later frame needs runUntil with a condition of its own.
bool ScreenTest::runUntilIdle() {
    return runUntil([] { return ApiBaseTaskHelper::GetPendingCount() == 0; });
}

double ScreenTest::appTime() { return stage::Director::getInstance()->getAppTime(); }

// -- Touches and keys -----------------------------------------------------------------------

stage::TouchDispatcher& ScreenTest::touches() { return *stage::Director::getInstance()->getTouchDispatcher(); }

void ScreenTest::touchDown(stage::Point p) { touches().touchBegan(kTouchId, p); }
void ScreenTest::touchMove(stage::Point p) { touches().touchMoved(kTouchId, p); }
void ScreenTest::touchUp(stage::Point p) { touches().touchEnded(kTouchId, p); }

void ScreenTest::tap(stage::Point p) {
    touchDown(p);
    touchUp(p);
}

// Touches the point at the node's centre, not the node itself, so whatever claims touches there
// first gets the tap.
bool ScreenTest::tapNode(const stage::Node* node) {
    if (!node) return false;
    tap(centreOf(node));
    return true;
}

void ScreenTest::back() {
    stage::Director::getInstance()->getKeypadDispatcher()->dispatchKey(stage::KeypadDispatcher::Key::Back);
}

stage::Point ScreenTest::centreOf(const stage::Node* node) {
    stage::Rect box = node->getWorldBoundingBox();
    return stage::Point(box.getMidX(), box.getMidY());
}

// -- The tree -------------------------------------------------------------------------------

stage::Scene* ScreenTest::running() { return stage::Director::getInstance()->getRunningScene(); }

bool ScreenTest::renderTo(const std::string& fileName) {
    stage::Renderer renderer;
    return renderer.saveRunningSceneToPNG(buildDir() + "/" + fileName);
}

}  // namespace screentest
