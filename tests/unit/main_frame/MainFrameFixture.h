#pragma once
// The main frame tests' world: a clean director with a 640 x 1136 window, the
// application's pictures, a private settings store, a data manager, a host that records
// the player view's visibility, and a video service stand-in on 127.0.0.1.
//
// TestFrame is the frame with a factory of probe views, so that every content view the
// frame builds can be seen, counted and driven without the views of the later areas.

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/screens/PersonalRecordView.h"
#include "Classes/SceneBase.h"
#include "Classes/screens/VexoSceneMain.h"
#include "Classes/data/DataManager.h"
#include "Classes/platform/Player.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace mainframe {

constexpr float kFrame = 1.f / 60.f;

std::string sourceDir();
std::string buildDir();

// A content view that counts its data checks and plays the records view's part.
class ProbeView : public SceneBase, public PersonalRecordView {
public:
    static ProbeView* create(VexoSceneMain::ContentView kind);

    void checkViewData() override { ++checks; }
    void setEditMode(bool on) override { edit = on; }
    bool isEditMode() const override { return edit; }
    bool hasSelection() const override { return selection; }
    void refreshTableView() override { ++refreshes; }
    void doDeleteFavor() override { ++favouriteDeletes; }
    void doDeleteRecord() override { ++recordDeletes; }

    VexoSceneMain::ContentView kind = VexoSceneMain::ContentView::Live;
    int checks = 0;
    bool edit = false;
    bool selection = false;
    int refreshes = 0;
    int favouriteDeletes = 0;
    int recordDeletes = 0;

protected:
    ProbeView() = default;
};

// The frame with probe views for every kind; `made` lists the kinds it built, in order.
class TestFrame : public VexoSceneMain {
public:
    static TestFrame* create();
    std::vector<ContentView> made;
    ProbeView* probe(ContentView kind) const { return dynamic_cast<ProbeView*>(getContentView(kind)); }

protected:
    TestFrame() = default;
    SceneBase* createContentView(ContentView kind) override;
};

// One request the stand-in received.
struct Request {
    std::string path;
    std::map<std::string, std::string> params;
};

// Answers every GET with the body set for its path, or a 404.
class ServiceStub {
public:
    ServiceStub();
    ~ServiceStub();
    ServiceStub(const ServiceStub&) = delete;
    ServiceStub& operator=(const ServiceStub&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void answer(const std::string& path, const std::string& body);
    std::vector<Request> requests(const std::string& path) const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::vector<Request> seen_;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void frames(int n);
    // One frame, then a short wait on the sockets.
    static void step();
    // Steps until `done` holds or a bounded number of frames has run.
    static bool runUntil(const std::function<bool()>& done);
    static void tap(stage::Point p);
    static void back();
    static stage::Point centreOf(const stage::Node* node);
    static stage::Scene* running();
    // The frame of the running scene, or null.
    static VexoSceneMain* runningFrame();

    // A test frame standing in the running scene.
    TestFrame* showFrame();
    // Stores a push action as the host does.
    static void storePush(const std::string& text);
    static std::string stored(const std::string& key);
    bool renderTo(const std::string& fileName);

    stage::RefPtr<stage::Scene> scene;
    std::unique_ptr<DataManager> dm;
    std::unique_ptr<Player> player;
    ServiceStub service;
    // Every visibility the host's player view was given.
    std::vector<bool> playerVisibility;
    std::string writable;
};

}  // namespace mainframe
