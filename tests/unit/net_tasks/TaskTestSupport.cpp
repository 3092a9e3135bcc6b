#include "unit/net_tasks/TaskTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"

namespace tasktest {

// Binding to port 0 lets the system pick a free port, which getsockname then reads back. The
// result is -1 when the socket, the bind or the query fails.
int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    // Never listened on, so a connection is refused at once.
    ::close(fd);
    return port;
}

// The incoming state is logged even when `answer` replaces it, so a test can compare what came in
// with what went out.
API_STATE_TOKEN_DEF TestManager::onParse(API_STATE_TOKEN_DEF state, const Json::Value& result,
                                         const std::string& tag) {
    seen.push_back({state, result, tag, stage::Director::getInstance()->getTotalFrames()});
    return answer ? *answer : state;
}

// The new object is autoreleased: a caller that needs it beyond the next pool drain must hold it,
// as the fixture does with a RefPtr.
Receiver* Receiver::create(std::vector<Seen>* log, int* deaths) {
    auto* receiver = new Receiver(log, deaths);
    receiver->init();
    receiver->autorelease();
    return receiver;
}

Receiver::~Receiver() {
    if (deaths_) ++*deaths_;
}

// The entry is logged before `then` runs, so the hook already finds it in the log. It gets a
// reference into the vector, which a later push_back may invalidate.
void Receiver::onResult(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag) {
    log_->push_back({state, result, tag, stage::Director::getInstance()->getTotalFrames()});
    if (then) then(log_->back());
}

void TaskFixture::SetUp() {
    ASSERT_GT(server.port(), 0);
    char pattern[] = "/tmp/vexo-tasks-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // Paths are built by plain joining, as in writable + "data/cache", so the slash must be part
    // of the folder.
    writable = std::string(pattern) + "/";
    stage::FileUtils::getInstance().setWritablePath(writable);
    FClock::setFixedNow(kNow);

    bridge = &InProcessHostBridge::installNew();
    bridge->setHandler(HostMethods::kDeviceAppVersion, [this](const HostBridge::Args&) { return HostValue(appVersion); });
    // FDeviceInfo keeps a version once it has one, so an answer from an earlier test has to be
    // dropped before this handler can be heard.
    FDeviceInfo::ResetForTests();

    DataBaseManager::s_DataBaseManager = &manager;
    ApiBaseTaskHelper::s_bShowLog = false;
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);

    stage::Director* director = stage::Director::getInstance();
    director->reset();
    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    // One frame makes the new scene the running one; the assertion below relies on it.
    director->mainLoop(kFrame);
    ASSERT_EQ(director->getRunningScene(), scene.get());
    receiver = Receiver::create(&delivered);
}

void TaskFixture::TearDown() {
    stage::FileUtils::setWriteFaultHook({});
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);
    ApiBaseTaskHelper::s_bShowLog = false;
    DataBaseManager::s_DataBaseManager = nullptr;
    receiver.reset();
    scene.reset();
    stage::Director::getInstance()->reset();
    FClock::setFixedNow(0);
    HostBridge::install(nullptr);
    FDeviceInfo::ResetForTests();
    // Files the app handed to its answer worker land before the folder goes.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
}

long TaskFixture::issue(const Task& task) {
    return issue(task, task.guarded ? scene.get() : nullptr, {receiver.get(), &Receiver::onResult},
                 &TestManager::onParse);
}

// Empty fields select the defaults: no url means the local server's address for `path`, and no
// headers means a null pointer rather than an empty list.
long TaskFixture::issue(const Task& task, stage::Ref* guard, ApiResultCallback callback, ApiParser parser) {
    return ApiBaseTaskHelper::PrepareTask(task.refresh, task.minutes, task.key,
                                          task.url.empty() ? server.url(task.path) : task.url, task.tag,
                                          task.post, task.headers.empty() ? nullptr : &task.headers, task.parseJson,
                                          task.folder, guard, std::move(callback), std::move(parser));
}

void TaskFixture::step() {
    stage::Director::getInstance()->mainLoop(kFrame);
    FHttpClient::getInstance()->waitForActivity(3);
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame and one met in the final frame still counts.
bool TaskFixture::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

unsigned TaskFixture::frame() const { return stage::Director::getInstance()->getTotalFrames(); }

void TaskFixture::setAppVersion(const std::string& version) {
    appVersion = version;
    FDeviceInfo::ResetForTests();
}

std::string TaskFixture::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool TaskFixture::exists(const std::string& path) { return std::filesystem::exists(path); }

Json::Value TaskFixture::indexOnDisk() const {
    // The index file is written on the answer worker: read it once that is done.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
    Json::Value index;
    FUtils::JSON::parseText(readFile(writable + "data/cache"), index);
    return index;
}

}  // namespace tasktest
