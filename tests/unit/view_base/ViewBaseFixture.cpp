#include "unit/view_base/ViewBaseFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "Classes/platform/PushNotification.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/NodeCreate.h"

namespace viewtest {

// Enough frames for any loopback answer while each frame waits a few milliseconds on the
// sockets; a stuck request fails the test instead of hanging it.
constexpr int kMaxFrames = 3000;

std::string sourceDir() {
    const char* dir = std::getenv("VEXO_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string buildDir() {
    const char* dir = std::getenv("VEXO_BUILD_DIR");
    return dir ? dir : ".";
}

std::string fixtureText(const std::string& name) {
    std::ifstream in(sourceDir() + "/tests/fixtures/data_manager/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TouchProbe* TouchProbe::create(int priority) {
    auto* probe = new TouchProbe();
    if (!probe->init()) {
        probe->release();
        return nullptr;
    }
    probe->setTouchMode(stage::Layer::TouchMode::OneByOne);
    probe->setTouchPriority(priority);
    probe->setTouchEnabled(true);
    probe->autorelease();
    return probe;
}

ProbeView* ProbeView::create() {
    auto* view = new ProbeView();
    return stage::autoreleasedOrNull(view, view->init());
}

// -- ViewTest -------------------------------------------------------------------------------

void ViewTest::SetUp() {
    // Debug lines of the dispatcher and the overlays would drown the test output.
    stage::setLogSink([](stage::LogLevel level, const std::string& tag, const std::string& message) {
        if (level != stage::LogLevel::Debug) std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
    });
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    auto* view = stage::GLView::getInstance();
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    auto& files = stage::FileUtils::getInstance();
    savedPaths_ = files.getSearchPaths();
    files.setSearchPaths({sourceDir() + "/Resources/Vexo640x1136"});
    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    frames(1);
}

void ViewTest::TearDown() {
    scene.reset();
    stage::Director::getInstance()->reset();
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    stage::FileUtils::getInstance().setSearchPaths(savedPaths_);
    stage::setLogSink(nullptr);
}

void ViewTest::frames(int n) {
    for (int i = 0; i < n; ++i) stage::Director::getInstance()->mainLoop(kFrame);
}

stage::TouchDispatcher& ViewTest::touches() { return *stage::Director::getInstance()->getTouchDispatcher(); }

void ViewTest::tap(stage::Point p) {
    touches().touchBegan(1, p);
    touches().touchEnded(1, p);
}

stage::Point ViewTest::centreOf(const stage::Node* node) {
    stage::Rect box = node->getWorldBoundingBox();
    return stage::Point(box.getMidX(), box.getMidY());
}

// -- ServiceStub ----------------------------------------------------------------------------

ServiceStub::ServiceStub() {
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Request seen;
        seen.path = req.path.size() > 1 ? req.path.substr(1) : "";
        for (const auto& [name, value] : req.params) seen.params[name] = value;
        seen.userAgent = req.get_header_value("User-Agent");
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(seen);
        auto it = answers_.end();
        auto code = seen.params.find("channelcode");
        if (code != seen.params.end()) it = answers_.find(seen.path + "#" + code->second);
        if (it == answers_.end()) it = answers_.find(seen.path);
        if (it == answers_.end()) {
            res.status = 404;
            res.set_content("no such path", "text/plain");
            return;
        }
        res.status = it->second.status;
        res.set_content(it->second.body, "application/json");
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

void ServiceStub::answer(const std::string& path, const std::string& body, int status, const std::string& onlyFor) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[onlyFor.empty() ? path : path + "#" + onlyFor] = Answer{status, body};
}

std::vector<Request> ServiceStub::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const Request& r : seen_)
        if (r.path == path) out.push_back(r);
    return out;
}

// -- FetchTest ------------------------------------------------------------------------------

void FetchTest::SetUp() {
    ViewTest::SetUp();
    ASSERT_GT(service.port(), 0);
    if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    FClock::setFixedNow(kNow);

    char pattern[] = "/tmp/vexo-viewbase-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    writable = std::string(pattern) + "/";
    stage::FileUtils::getInstance().setWritablePath(writable);
    stage::UserDefault::getInstance().reload();

    host = &InProcessHostBridge::installNew();
    host->setHandler(HostMethods::kDeviceUserAgent, [](const HostBridge::Args&) { return HostValue("UA-test/1.0"); });
    host->setHandler(HostMethods::kDeviceTablet, [](const HostBridge::Args&) { return HostValue(false); });
    host->setHandler(HostMethods::kPushNotificationUpdateDeviceToken, [this](const HostBridge::Args& args) {
        pushGroups.emplace_back(args.size() > 0 ? args[0].asString() : "", args.size() > 1 ? args[1].asString() : "");
        return HostValue();
    });
    FDeviceInfo::ResetForTests();
    PushNotification::ResetForTests();

    dm = std::make_unique<DataManager>();
    dm->Initialize();
    DataBaseManager::s_DataBaseManager = dm.get();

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

    service.answer("application/getaccesstoken", "access_token=fresh-token");
    service.answer("application/getauthtoken", "auth_token=fresh-auth");
    service.answer("account/v1/login/", fixtureText("login_success.json"));
    service.answer("channel/list", fixtureText("channel_list.json"));
    service.answer("channel/queryepg", fixtureText("channel_epg.json"));
    service.answer("channel/nowplaying", fixtureText("now_playing.json"));
    service.answer("shelfCategory/list", fixtureText("categories_by_shelf.json"));
    service.answer("videoCategory/list", fixtureText("video_categories.json"));
    service.answer("conf/type.conf", fixtureText("type_conf.json"));
}

void FetchTest::TearDown() {
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);
    ServiceSettings::reset();
    ViewTest::TearDown();
    DataBaseManager::s_DataBaseManager = nullptr;
    dm.reset();
    PushNotification::ResetForTests();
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
}

void FetchTest::step() {
    stage::Director::getInstance()->mainLoop(kFrame);
    FHttpClient::getInstance()->waitForActivity(3);
}

bool FetchTest::runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

bool FetchTest::runUntilIdle() {
    return runUntil([] { return ApiBaseTaskHelper::GetPendingCount() == 0; });
}

ProbeView* FetchTest::viewInScene() {
    ProbeView* view = ProbeView::create();
    scene->addChild(view);
    return view;
}

void FetchTest::loadTwoChannels() {
    dm->m_vecChannelList.clear();
    for (const char* code : {"ch001", "ch002"}) {
        DataChannelList channel;
        channel.channelcode = code;
        dm->m_vecChannelList.push_back(channel);
    }
    dm->m_iChannelListState = API_STATE_SUCCESS;
}

}  // namespace viewtest
