#include "unit/main_frame/MainFrameFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/render/Renderer.h"

namespace mainframe {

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

// -- Probe views ----------------------------------------------------------------------------

ProbeView* ProbeView::create(VexoSceneMain::ContentView kind) {
    auto* view = new ProbeView();
    view->kind = kind;
    return stage::autoreleasedOrNull(view, view->init());
}

TestFrame* TestFrame::create() {
    auto* frame = new TestFrame();
    return stage::autoreleasedOrNull(frame, frame->init());
}

SceneBase* TestFrame::createContentView(ContentView kind) {
    made.push_back(kind);
    return ProbeView::create(kind);
}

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
        if (it == answers_.end()) {
            res.status = 404;
            res.set_content("no such path", "text/plain");
            return;
        }
        res.set_content(it->second, "application/json");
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

void ServiceStub::answer(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = body;
}

std::vector<Request> ServiceStub::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const Request& r : seen_)
        if (r.path == path) out.push_back(r);
    return out;
}

// -- MainFrameTest --------------------------------------------------------------------------

void MainFrameTest::SetUp() {
    // Debug lines of the dispatcher and the overlays would drown the test output.
    stage::setLogSink([](stage::LogLevel level, const std::string& tag, const std::string& message) {
        if (level != stage::LogLevel::Debug) std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
    });
    ASSERT_GT(service.port(), 0);
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    auto* view = stage::GLView::getInstance();
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    auto& files = stage::FileUtils::getInstance();
    files.setResourceRoot(sourceDir() + "/Resources");
    files.setSearchPaths({"Vexo640x1136"});

    char pattern[] = "/tmp/vexo-mainframe-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    writable = std::string(pattern) + "/";
    files.setWritablePath(writable);
    stage::UserDefault::getInstance().reload();

    InProcessHostBridge& host = InProcessHostBridge::installNew();
    host.setHandler(HostMethods::kDeviceTablet, [](const HostBridge::Args&) { return HostValue(false); });
    host.setHandler(HostMethods::kDeviceUserAgent, [](const HostBridge::Args&) { return HostValue("UA-test/1.0"); });
    host.setHandler(HostMethods::kSetPlayerViewVisible, [this](const HostBridge::Args& args) {
        playerVisibility.push_back(!args.empty() && args[0].asBool());
        return HostValue();
    });
    FDeviceInfo::ResetForTests();
    player = std::make_unique<Player>();
    player->Initialize();

    dm = std::make_unique<DataManager>();
    dm->Initialize();
    DataBaseManager::s_DataBaseManager = dm.get();
    dm->m_strAccessToken = "token-1";

    ServiceSettings settings;
    settings.ContentApiBaseUrl = service.baseUrl();
    settings.AccountApiBaseUrl = service.baseUrl() + "account/";
    settings.OAuthClientSecret = "test-secret";
    ServiceSettings::install(settings);
    ApiBaseTaskHelper::s_bShowLog = false;
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);

    // Labels made from here on have their real size, as in the app.
    stage::Renderer::installTextMeasurer();
    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    frames(1);
}

void MainFrameTest::TearDown() {
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);
    ServiceSettings::reset();
    scene.reset();
    stage::Director::getInstance()->reset();
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    DataBaseManager::s_DataBaseManager = nullptr;
    dm.reset();
    player.reset();
    FDeviceInfo::ResetForTests();
    HostBridge::install(nullptr);
    stage::UserDefault::getInstance().purge();
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    stage::setLogSink(nullptr);
}

void MainFrameTest::frames(int n) {
    for (int i = 0; i < n; ++i) stage::Director::getInstance()->mainLoop(kFrame);
}

void MainFrameTest::step() {
    stage::Director::getInstance()->mainLoop(kFrame);
    FHttpClient::getInstance()->waitForActivity(3);
}

bool MainFrameTest::runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void MainFrameTest::tap(stage::Point p) {
    auto* touches = stage::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(1, p);
    touches->touchEnded(1, p);
}

void MainFrameTest::back() {
    stage::Director::getInstance()->getKeypadDispatcher()->dispatchKey(stage::KeypadDispatcher::Key::Back);
}

stage::Point MainFrameTest::centreOf(const stage::Node* node) {
    stage::Rect box = node->getWorldBoundingBox();
    return stage::Point(box.getMidX(), box.getMidY());
}

stage::Scene* MainFrameTest::running() { return stage::Director::getInstance()->getRunningScene(); }

VexoSceneMain* MainFrameTest::runningFrame() {
    stage::Scene* current = running();
    if (!current) return nullptr;
    for (stage::Node* child : current->getChildren())
        if (auto* frame = dynamic_cast<VexoSceneMain*>(child)) return frame;
    return nullptr;
}

TestFrame* MainFrameTest::showFrame() {
    TestFrame* frame = TestFrame::create();
    if (frame) scene->addChild(frame);
    return frame;
}

void MainFrameTest::storePush(const std::string& text) {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.setStringForKey(SettingsKeys::kPushAct, text);
    store.setStringForKey(SettingsKeys::kPType, "1");
    store.flush();
}

std::string MainFrameTest::stored(const std::string& key) {
    return stage::UserDefault::getInstance().getStringForKey(key, "<absent>");
}

bool MainFrameTest::renderTo(const std::string& fileName) {
    stage::Renderer renderer;
    return renderer.saveRunningSceneToPNG(buildDir() + "/" + fileName);
}

}  // namespace mainframe
