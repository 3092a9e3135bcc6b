#pragma once
// The view tests' world.
//
// ViewTest: a clean director with a 640 x 1136 window, the application's pictures on the
// search path and a running scene, with touch and frame helpers.
// FetchTest: adds a service stand-in on 127.0.0.1 that answers every path the shared
// fetches use, a data manager, a host that answers the user agent and records push-group
// changes, a private writable folder and a fixed clock in UTC.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/SceneBase.h"
#include "Classes/data/DataManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class InProcessHostBridge;

namespace viewtest {

constexpr float kFrame = 1.f / 60.f;
// 2024-03-15 12:00:00 UTC.
constexpr std::time_t kNow = 1710504000;

std::string sourceDir();
std::string buildDir();
// The text of a file under tests/fixtures/data_manager.
std::string fixtureText(const std::string& name);

// A layer that claims every touch at a chosen priority and counts what it saw.
class TouchProbe : public stage::Layer {
public:
    static TouchProbe* create(int priority);
    bool onTouchBegan(stage::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;

protected:
    TouchProbe() = default;
};

// A view that counts its hooks.
class ProbeView : public SceneBase {
public:
    static ProbeView* create();
    void checkViewData() override { ++checks; }
    void doApiResultDone() override { ++resultsDone; }
    void toggleCallback(stage::Ref* sender) override { toggled.push_back(sender); }
    void topLayerLeftButtonCallback(stage::Ref* sender, stage::ControlEvent) override { left.push_back(sender); }
    void topLayerRightButtonCallback(stage::Ref* sender, stage::ControlEvent) override { right.push_back(sender); }

    int checks = 0;
    int resultsDone = 0;
    std::vector<stage::Ref*> toggled, left, right;

protected:
    ProbeView() = default;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void frames(int n);
    static stage::TouchDispatcher& touches();
    static void tap(stage::Point p);
    // The world centre of a node's box.
    static stage::Point centreOf(const stage::Node* node);

    stage::RefPtr<stage::Scene> scene;

private:
    std::vector<std::string> savedPaths_;
};

// One request the stand-in received.
struct Request {
    std::string path;
    std::map<std::string, std::string> params;
    std::string userAgent;
};

// The content and account services on 127.0.0.1, one fixed answer per path (a 404 for
// a path without one). Paths are those after the base URL, such as "channel/list".
class ServiceStub {
public:
    ServiceStub();
    ~ServiceStub();
    ServiceStub(const ServiceStub&) = delete;
    ServiceStub& operator=(const ServiceStub&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Answers `path` with `body` and `status`; `onlyFor` limits it to requests whose
    // "channelcode" is that value (others keep the general answer).
    void answer(const std::string& path, const std::string& body, int status = 200, const std::string& onlyFor = "");
    std::vector<Request> requests(const std::string& path) const;
    std::size_t count(const std::string& path) const { return requests(path).size(); }

private:
    struct Answer {
        int status = 200;
        std::string body;
    };
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;  // by path, or path + "#" + channel code
    std::vector<Request> seen_;
};

class FetchTest : public ViewTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame, then a short wait on the sockets.
    void step();
    // Steps until `done` holds or a bounded number of frames has run.
    bool runUntil(const std::function<bool()>& done);
    // Until no task is pending.
    bool runUntilIdle();
    // A view standing directly in the running scene.
    ProbeView* viewInScene();
    // Two channels in the data manager's list, as a loaded channel list leaves them.
    void loadTwoChannels();

    ServiceStub service;
    std::unique_ptr<DataManager> dm;
    InProcessHostBridge* host = nullptr;
    // (group, opt) of every push-group change the host was asked for.
    std::vector<std::pair<std::string, std::string>> pushGroups;
    std::string writable;

private:
    std::optional<std::string> oldZone_;
};

}  // namespace viewtest
