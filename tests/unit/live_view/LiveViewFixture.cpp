#include "unit/live_view/LiveViewFixture.h"

#include <json/reader.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Classes/data/SettingsKeys.h"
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
#include "Classes/toolkit/CCLayerLoading.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Sprite.h"

namespace livetest {

namespace {

// Enough frames for any loopback answer while each frame waits a few milliseconds on the
// sockets; a stuck request fails the test instead of hanging it.
constexpr int kMaxFrames = 3000;
constexpr int kInstructionTag = 88888;
constexpr int kTouchId = 1;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

stage::TouchDispatcher& touches() { return *stage::Director::getInstance()->getTouchDispatcher(); }

}  // namespace

std::string sourceDir() {
    const char* dir = std::getenv("VEXO_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string buildDir() {
    const char* dir = std::getenv("VEXO_BUILD_DIR");
    return dir ? dir : ".";
}

std::string fixtureText(const std::string& name) {
    const std::string path = sourceDir() + "/tests/fixtures/live_view/" + name;
    EXPECT_TRUE(std::filesystem::exists(path)) << "missing fixture " << name;
    return fileText(path);
}

Json::Value fixtureJson(const std::string& name) {
    Json::Value json;
    std::string errors;
    EXPECT_TRUE(FUtils::JSON::parseText(fixtureText(name), json, &errors)) << name << ": " << errors;
    return json;
}

Json::Value parseRecord(const std::string& text) {
    Json::Value json;
    if (!FUtils::JSON::parseText(text, json)) return Json::Value();
    return json;
}

// -- TestFrame ------------------------------------------------------------------------------

TestFrame* TestFrame::create() {
    auto* frame = new TestFrame();
    if (!frame->init()) {
        frame->release();
        return nullptr;
    }
    // The menu's base bar, as the real frame draws it over its views.
    if (stage::Sprite* base = stage::Sprite::create("Below Base.png")) {
        setNodeCenter(base);
        frame->addChild(base, 1000);
    }
    frame->autorelease();
    return frame;
}

void TestFrame::OpenLoadingBox(bool show) {
    loadingCalls.push_back(show);
    CCLayerLoading::showLoadingBox(this, show);
}

void TestFrame::OpenInstroLive(bool show) {
    instructionCalls.push_back(show);
    stage::Node* overlay = getChildByTag(kInstructionTag);
    if (show && !overlay) {
        if (stage::Sprite* picture = stage::Sprite::create("instroction_live.png")) {
            picture->setAnchorPoint(stage::Point(0, 0));
            picture->setPosition(0, 0);
            addChild(picture, 2147483647, kInstructionTag);
        }
    } else if (!show && overlay) {
        overlay->removeFromParent(true);
    }
}

bool TestFrame::isLoadingBoxShown() const { return getChildByTag(CCLayerLoading::kLoadingBoxTag) != nullptr; }

bool TestFrame::isInstructionShown() const { return getChildByTag(kInstructionTag) != nullptr; }

// -- ServiceStub ----------------------------------------------------------------------------

ServiceStub::ServiceStub() {
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Request seen;
        seen.path = req.path.size() > 1 ? req.path.substr(1) : "";
        for (const auto& [name, value] : req.params) seen.params[name] = value;
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(seen);
        auto it = answers_.find(seen.path);
        if (it == answers_.end() || it->second.bodies.empty()) {
            res.status = 404;
            res.set_content("no such path", "text/plain");
            return;
        }
        res.status = 200;
        res.set_content(it->second.bodies.front(), it->second.type);
        if (it->second.bodies.size() > 1) it->second.bodies.pop_front();
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; port_ > 0 && !server_.is_running() && i < 5000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServiceStub::~ServiceStub() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void ServiceStub::answer(const std::string& path, std::vector<std::string> bodies, const std::string& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = Answers{std::deque<std::string>(bodies.begin(), bodies.end()), type};
}

std::vector<ServiceStub::Request> ServiceStub::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const Request& r : seen_)
        if (r.path == path) out.push_back(r);
    return out;
}

// -- LiveViewTest ---------------------------------------------------------------------------

void LiveViewTest::SetUp() {
    stage::setLogSink([](stage::LogLevel level, const std::string& tag, const std::string& message) {
        if (level != stage::LogLevel::Debug) std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
    });
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    auto* glView = stage::GLView::getInstance();
    glView->setFrameSize(640, 1136);
    glView->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(glView);
    auto& files = stage::FileUtils::getInstance();
    savedPaths_ = files.getSearchPaths();
    files.setSearchPaths({sourceDir() + "/Resources/Vexo640x1136"});

    ASSERT_GT(service.port(), 0);
    if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    FClock::setFixedNow(kNow);

    char pattern[] = "/tmp/vexo-liveview-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    writable = std::string(pattern) + "/";
    files.setWritablePath(writable);
    stage::UserDefault::getInstance().reload();

    host = &InProcessHostBridge::installNew();
    host->setHandler(HostMethods::kDeviceUserAgent, [](const HostBridge::Args&) { return HostValue("UA-test/1.0"); });
    host->setHandler(HostMethods::kDeviceTablet, [](const HostBridge::Args&) { return HostValue(false); });
    host->setHandler(HostMethods::kDeviceMacAddress,
                     [](const HostBridge::Args&) { return HostValue("00:11:22:33:44:55"); });
    host->setHandler(HostMethods::kDeviceName, [](const HostBridge::Args&) { return HostValue("Pixel 7"); });
    host->setHandler(HostMethods::kPlayVideo, [this](const HostBridge::Args& args) {
        plays.push_back(args.empty() ? std::string() : args[0].asString());
        return HostValue();
    });
    FDeviceInfo::ResetForTests();

    dm = std::make_unique<DataManager>();
    dm->Initialize();
    DataBaseManager::s_DataBaseManager = dm.get();
    dm->m_strAccessToken = "first-token";
    dm->m_strAuthToken = "first-auth";
    dm->m_strGuideDate = kGuideDate;
    dm->m_userInfo.strCuId = "cu-42";
    dm->m_userInfo.iCsId = 7;
    dm->m_userInfo.csid = "7";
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
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);
    CCResourceLoader::ClearQueue();

    service.answer(kStreamPath, {fixtureText("live_url.json")});
    service.answer(kAccessTokenPath, {"access_token=fresh-token"}, "text/plain");
    service.answer(kAuthTokenPath, {"auth_token=fresh-auth"}, "text/plain");
    service.answer(kImagePath, {fileText(sourceDir() + "/Resources/Vexo640x1136/icon_live.png")}, "image/png");

    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    director->mainLoop(kFrame);
}

void LiveViewTest::TearDown() {
    touches().forgetTouches();
    frame.reset();
    scene.reset();
    ApiBaseTaskHelper::ClearPending();
    CCResourceLoader::ClearQueue();
    TaskDataCache::ClearCache(false);
    ServiceSettings::reset();
    stage::Director::getInstance()->reset();
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    stage::FileUtils::getInstance().setSearchPaths(savedPaths_);
    DataBaseManager::s_DataBaseManager = nullptr;
    player.reset();
    dm.reset();
    FDeviceInfo::ResetForTests();
    HostBridge::install(nullptr);
    stage::UserDefault::getInstance().purge();
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    FClock::setFixedNow(0);
    if (oldZone_)
        setenv("TZ", oldZone_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    stage::setLogSink(nullptr);
}

void LiveViewTest::loadChannels(int count, bool tagNames) {
    Json::Value list = fixtureJson("channel_list.json");
    Json::Value& results = list["results"];
    Json::Value kept(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < results.size() && static_cast<int>(i) < count; ++i) kept.append(results[i]);
    results = kept;
    ASSERT_EQ(dm->onGetChannelListDone(API_STATE_SUCCESS, list, ""), API_STATE_SUCCESS);
    ASSERT_EQ(static_cast<int>(dm->m_vecChannelList.size()), count);
    for (int i = 0; i < count; ++i) {
        const std::string code = dm->m_vecChannelList[static_cast<std::size_t>(i)].channelcode;
        Json::Value guide = fixtureJson(i % 2 == 0 ? "guide_morning.json" : "guide_evening.json");
        for (Json::Value& day : guide["results"]) {
            day["channelcode"] = code;
            if (!tagNames) continue;
            for (Json::Value& show : day["epgs"]) show["name"] = code + " " + show["name"].asString();
        }
        ASSERT_EQ(dm->onGetChannelQueryEPGDone(API_STATE_SUCCESS, guide, code), API_STATE_SUCCESS);
    }
}

VexoNewLiveScene* LiveViewTest::enterView() {
    frame = TestFrame::create();
    VexoNewLiveScene* view = VexoNewLiveScene::create();
    if (!frame || !view) return nullptr;
    frame->addChild(view);
    scene->addChild(frame.get());
    stage::Director::getInstance()->mainLoop(kFrame);
    return view;
}

void LiveViewTest::dismissInstruction() {
    stage::UserDefault::getInstance().setStringForKey(SettingsKeys::kVexoLiveFirstEnter, SettingsKeys::kFirstEnterDone);
}

void LiveViewTest::step() {
    stage::Director::getInstance()->mainLoop(kFrame);
    FHttpClient::getInstance()->waitForActivity(3);
}

bool LiveViewTest::runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void LiveViewTest::settle() {
    // A turn takes 0.1 s; twice that at 60 frames a second leaves every ball in place.
    for (int i = 0; i < 12; ++i) stage::Director::getInstance()->mainLoop(kFrame);
}

void LiveViewTest::touchDown(stage::Point p) { touches().touchBegan(kTouchId, p); }
void LiveViewTest::touchMove(stage::Point p) { touches().touchMoved(kTouchId, p); }
void LiveViewTest::touchUp(stage::Point p) { touches().touchEnded(kTouchId, p); }

void LiveViewTest::tap(stage::Point p) {
    touchDown(p);
    touchUp(p);
}

void LiveViewTest::slowDrag(stage::Point from, float dx, float stepSize) {
    touchDown(from);
    const int steps = static_cast<int>(std::abs(dx) / stepSize + 0.5f);
    stage::Point at = from;
    for (int i = 1; i <= steps; ++i) {
        at = stage::Point(from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y);
        touchMove(at);
        settle();
    }
    touchUp(at);
    settle();
}

stage::Point LiveViewTest::centreOf(const stage::Node* node) {
    stage::Rect box = node->getWorldBoundingBox();
    return stage::Point(box.getMidX(), box.getMidY());
}

stage::Point LiveViewTest::frontBallCentre(VexoNewLiveScene* view) const {
    stage::Sprite* ball = view->getBall(view->getCurrentChannelIndex());
    return ball ? centreOf(ball) : stage::Point();
}

}  // namespace livetest
