#pragma once
// The live view's world: a 640 x 1136 window with the application's pictures, a fixed
// clock (2024-03-15 12:00 UTC), a private writable folder, a host that answers the device
// queries and records every play request, a data manager filled through its own handlers
// from the fixtures under tests/fixtures/live_view, and a stand-in of the service on
// 127.0.0.1 for stream, token and logo requests.
//
// The view stands in a TestFrame, a main frame of its own that records what the view
// asks of it.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/screens/MainFrame.h"
#include "Classes/SceneBase.h"
#include "Classes/screens/VexoNewLiveScene.h"
#include "Classes/data/DataManager.h"
#include "Classes/platform/Player.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

class InProcessHostBridge;

namespace livetest {

constexpr float kFrame = 1.f / 60.f;
// 2024-03-15 12:00:00 UTC.
constexpr std::time_t kNow = 1710504000;
constexpr const char* kGuideDate = "20240315";

std::string sourceDir();
std::string buildDir();
// The text of a file under tests/fixtures/live_view.
std::string fixtureText(const std::string& name);
Json::Value fixtureJson(const std::string& name);

// A main frame that records what its view asks for.
class TestFrame : public SceneBase, public MainFrame {
public:
    static TestFrame* create();

    void OpenLoadingBox(bool show) override;
    void OpenInstroLive(bool show) override;
    void OpenInstroMenu(bool) override {}
    void setEdit(bool) override {}
    void showSubMenu() override {}
    void hideAllSubMenu() override {}
    void updateMenuManager() override {}

    bool isLoadingBoxShown() const;
    bool isInstructionShown() const;

    std::vector<bool> loadingCalls;
    std::vector<bool> instructionCalls;

protected:
    TestFrame() = default;
};

// The service on 127.0.0.1. Each path answers from a queue: the front answer is used
// and dropped while more than one is queued, so the last one repeats.
class ServiceStub {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> params;
    };

    ServiceStub();
    ~ServiceStub();
    ServiceStub(const ServiceStub&) = delete;
    ServiceStub& operator=(const ServiceStub&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void answer(const std::string& path, std::vector<std::string> bodies, const std::string& type = "application/json");
    std::vector<Request> requests(const std::string& path) const;
    std::size_t count(const std::string& path) const { return requests(path).size(); }

private:
    struct Answers {
        std::deque<std::string> bodies;
        std::string type;
    };
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Answers> answers_;
    std::vector<Request> seen_;
};

class LiveViewTest : public ::testing::Test {
protected:
    static constexpr const char* kStreamPath = "streaming/queryurl";
    static constexpr const char* kAccessTokenPath = "application/getaccesstoken";
    static constexpr const char* kAuthTokenPath = "application/getauthtoken";
    static constexpr const char* kImagePath = "image/resize";

    void SetUp() override;
    void TearDown() override;

    // The first `count` channels of the fixture list, each with a guide for today
    // (alternately the morning and the evening guide), filed by the data manager's own
    // handlers. With `tagNames` programme names start with the channel's code.
    void loadChannels(int count, bool tagNames = true);
    // A frame in the running scene holding a new live view; the view has entered.
    VexoNewLiveScene* enterView();
    // Marks the first-use overlay as dismissed.
    static void dismissInstruction();

    // One frame, then a short wait on the sockets.
    void step();
    // Steps until `done` holds or a bounded number of frames has run.
    bool runUntil(const std::function<bool()>& done);
    // Enough frames for every ball to reach its place.
    void settle();

    // Touches in window coordinates.
    static void touchDown(stage::Point p);
    static void touchMove(stage::Point p);
    static void touchUp(stage::Point p);
    static void tap(stage::Point p);
    // A slow drag: moves in steps of `step` points, letting the balls settle after each.
    void slowDrag(stage::Point from, float dx, float stepSize);
    // The world centre of a node's box.
    static stage::Point centreOf(const stage::Node* node);
    // The front ball's centre in window coordinates.
    stage::Point frontBallCentre(VexoNewLiveScene* view) const;

    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<TestFrame> frame;
    ServiceStub service;
    std::unique_ptr<DataManager> dm;
    std::unique_ptr<Player> player;
    InProcessHostBridge* host = nullptr;
    // The text of every play request the host received.
    std::vector<std::string> plays;
    std::string writable;

private:
    std::vector<std::string> savedPaths_;
    std::optional<std::string> oldZone_;
};

// The play request's record, parsed; null when it does not parse.
Json::Value parseRecord(const std::string& text);

}  // namespace livetest
