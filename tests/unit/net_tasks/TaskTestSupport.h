#pragma once
// The dispatcher tests' world: a private writable folder, a fixed clock, a host that
// answers the application version, a data manager whose parser records what it sees, a
// running scene, and frame stepping through the director.

#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/ApiState.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "unit/net_tasks/TaskServer.h"

class InProcessHostBridge;

namespace tasktest {

constexpr float kFrame = 1.f / 60.f;
// Enough frames for any loopback answer while each frame waits a few milliseconds on
// the sockets; a stuck dispatcher fails instead of hanging.
constexpr int kMaxFrames = 3000;
// A fixed "now": 2023-11-14 22:13:20 UTC.
constexpr long kNow = 1700000000;

// What a parser or a result callback was given.
struct Seen {
    int state = 0;
    Json::Value result;
    std::string tag;
    unsigned frame = 0;
};

// The data manager of the tests.
class TestManager : public DataBaseManager {
public:
    API_STATE_TOKEN_DEF onParse(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag);
    std::vector<Seen> seen;
    // When set, the parser answers this instead of passing the state on.
    std::optional<API_STATE_TOKEN_DEF> answer;
};

// A data manager of another class, whose parsers must never run on a TestManager.
class OtherManager : public DataBaseManager {
public:
    API_STATE_TOKEN_DEF onOther(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&) {
        ++calls;
        return state;
    }
    int calls = 0;
};

// A view waiting for answers. Its log and its death counter live outside it, so a call
// after its death would show (or crash).
class Receiver : public stage::Node {
public:
    static Receiver* create(std::vector<Seen>* log, int* deaths = nullptr);
    void onResult(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag);
    std::function<void(const Seen&)> then;

protected:
    Receiver(std::vector<Seen>* log, int* deaths) : log_(log), deaths_(deaths) {}
    ~Receiver() override;

private:
    std::vector<Seen>* log_;
    int* deaths_;
};

// One task as the call functions would issue it; defaults to a cached JSON call.
struct Task {
    std::string path = "/json";
    std::string url;  // when set, used instead of the server's path
    bool refresh = false;
    unsigned minutes = 30;
    std::string key = "k1";
    std::string tag = "tag";
    std::string post;
    std::vector<std::string> headers;
    bool parseJson = true;
    std::string folder = "data";
    bool guarded = true;
};

class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Issues `task` for the fixture's receiver under the running scene.
    long issue(const Task& task);
    long issue(const Task& task, stage::Ref* guard, ApiResultCallback callback, ApiParser parser);
    // One frame, then a short wait on the sockets.
    void step();
    bool runUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames);
    bool runUntilDelivered(std::size_t count) { return runUntil([&] { return delivered.size() >= count; }); }
    // Until every pending task has been handed over.
    bool runUntilIdle() { return runUntil([] { return ApiBaseTaskHelper::GetPendingCount() == 0; }); }
    unsigned frame() const;

    void setAppVersion(const std::string& version);
    std::string dataPath(const std::string& name) const { return writable + "data/" + name; }
    static std::string readFile(const std::string& path);
    static bool exists(const std::string& path);
    // The index as it is on the disk (null when absent or unreadable).
    Json::Value indexOnDisk() const;

    TaskServer server;
    std::string writable;  // ends with "/"
    TestManager manager;
    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<Receiver> receiver;
    std::vector<Seen> delivered;
    InProcessHostBridge* bridge = nullptr;
    std::string appVersion = "1.0.0";
};

}  // namespace tasktest
