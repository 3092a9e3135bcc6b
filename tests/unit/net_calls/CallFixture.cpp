/*
 * Builds a private world for each call test and takes it down again. Folder, clock, host, data
 * manager and director are shared by the whole process, so whatever SetUp puts in place TearDown
 * has to undo, or the next test would inherit it. A test issues calls with the fixture's callback
 * and then steps frames; answers collect in the receiver, and runUntil looks at its condition
 * between steps.
 */
#include "unit/net_calls/CallFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"

namespace calltest {

Receiver* Receiver::create() {
    auto* receiver = new Receiver();
    receiver->init();
    // The caller must hold a reference, as SetUp does with its RefPtr, or the pool releases the
    // node.
    receiver->autorelease();
    return receiver;
}

void Receiver::onResult(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag) {
    deliveries.push_back({state, result, tag});
}

void CallFixture::SetUp() {
    char pattern[] = "/tmp/vexo-calls-XXXXXX";
    // mkdtemp writes the final name over the X's, so pattern has to be a writable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    writable = std::string(pattern) + "/";
    stage::FileUtils::getInstance().setWritablePath(writable);
    FClock::setFixedNow(kNow);

    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    bridge.setHandler(HostMethods::kDeviceAppVersion, [](const HostBridge::Args&) { return HostValue("2.1.0"); });
    FDeviceInfo::ResetForTests();

    data = std::make_unique<DataManager>();
    data->Initialize();
    DataBaseManager::s_DataBaseManager = data.get();
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);

    stage::Director* director = stage::Director::getInstance();
    director->reset();
    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    director->mainLoop(1.f / 60);
    ASSERT_EQ(director->getRunningScene(), scene.get());
    receiver = Receiver::create();
}

void CallFixture::TearDown() {
    // Answers still on their way are dropped with the pending list.
    ApiBaseTaskHelper::ClearPending();
    TaskDataCache::ClearCache(false);
    // Cleared before data is freed, so that the global pointer never dangles.
    DataBaseManager::s_DataBaseManager = nullptr;
    receiver.reset();
    scene.reset();
    stage::Director::getInstance()->reset();
    data.reset();
    ServiceSettings::reset();
    FClock::setFixedNow(0);
    HostBridge::install(nullptr);
    FDeviceInfo::ResetForTests();
    // Files the app handed to its answer worker land before the folder goes.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
}

void CallFixture::step() {
    stage::Director::getInstance()->mainLoop(1.f / 60);
    FHttpClient::getInstance()->waitForActivity(3);
}

bool CallFixture::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // One more look, so that a condition met by the very last frame still counts.
    return done();
}

bool CallFixture::runUntilIdle() {
    // True at once when nothing is pending, so issue the call first.
    return runUntil([] { return ApiBaseTaskHelper::GetPendingCount() == 0; });
}

const Json::Value& CallFixture::index() { return TaskDataCache::GetCacheInfo(); }

std::string CallFixture::entryPath(const std::string& entryName) const {
    // writable already ends with a slash, so "/NAME" loses its own while "data/KEY" stays whole.
    // The name must not be empty, because front() needs a character.
    return writable + (entryName.front() == '/' ? entryName.substr(1) : entryName);
}

bool CallFixture::entryExists(const std::string& entryName) const {
    return std::filesystem::exists(entryPath(entryName));
}

}  // namespace calltest
