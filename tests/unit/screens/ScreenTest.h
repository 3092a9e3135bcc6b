#pragma once
// The shared fixture of the screen tests.
//
// A new screen suite
// ------------------
// cmake, in a file tests/unit/<suite>.cmake of its own; vexo_screen_test links this
// fixture (vexo_screen_fixture), cpp-httplib and the modules a screen uses
// (VEXO_SCREEN_TEST_MODULES), and MODULES adds more:
//
//     vexo_screen_test(test_station
//       SOURCES ${CMAKE_CURRENT_LIST_DIR}/station/StationTest.cpp)
//
// C++: derive from ScreenTest, call its SetUp first, then add the screen's own answers:
//
//     #include "unit/screens/ScreenTest.h"
//
//     namespace stationtest {
//     using namespace screentest;
//
//     class StationTest : public ScreenTest {
//     protected:
//         void SetUp() override {
//             ScreenTest::SetUp();
//             if (HasFatalFailure()) return;
//             dm->m_strAccessToken = "token-1";
//             service.answer("video/list", fixtureText("station", "hot.json"));
//         }
//     };
//
//     TEST_F(StationTest, TouchOnAPosterAsksForTheVideo) {
//         scene->addChild(SceneStation::create());
//         ASSERT_TRUE(runUntilIdle());
//         ASSERT_TRUE(tapNode(findPicture(scene.get(), "watermark.png", Visibility::Shown)));
//         ASSERT_TRUE(runUntil([&] { return service.count("video/query") == 1; }));
//         EXPECT_EQ(service.requests("video/query")[0].params.at("videocode"), "v1");
//     }
//     }  // namespace stationtest
//
// What a test has:
// - service (ServiceStub.h): answer, answerInTurn (the last repeats) and answerWhere (by a
//   parameter) per path after the base URL; requests, count, paths and log read what was
//   sent, in order. The token renewals (kAccessTokenPath, kAuthTokenPath) are answered.
// - frames(n) without the sockets; step(), runFor(seconds), runUntil(done, maxFrames) and
//   runUntilIdle() in app time, 1/60 s a frame, always bounded; appTime().
// - tap, tapNode, touchDown / touchMove / touchUp, back(), centreOf(node).
// - NodeFinder.h: findAll<T>, findFirst<T>, childrenOf<T>, taggedCount, findByPicture /
//   findPicture, findByText / findText, textsOf, pictureOf, each with Visibility::Shown
//   to skip hidden branches; inRunningScene<T>(), running(), renderTo(a PNG in the build
//   folder).
// - dm, player, host (add handlers in SetUp), plays (the text of every play request),
//   playerVisibility, writable (the private folder), kNow (the fixed clock).
// - TouchProbe.h: a layer that claims touches at a priority and counts them.
// - fixtureText / fixtureJson (folder under tests/fixtures, name), parseJson, fileText.
//
// The world
// ---------
// The world a screen test runs in: a clean director with a 640 x 1136 window and a running
// scene, the application's pictures, labels measured as in the app, a private writable
// folder and settings store, a fixed clock (2024-03-15 12:00 UTC), a data manager and a
// player, a host that answers the device queries and records play requests and the player
// view's visibility, and a ServiceStub on 127.0.0.1 that the service settings point at,
// with the token renewals already answered.
//
// Frames run in app time: step() is one frame of 1/60 s followed by a short wait on the
// sockets, so loopback answers arrive between frames; runFor and runUntil are bounded, so
// a stuck request fails the test instead of hanging it.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/platform/Player.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "unit/screens/NodeFinder.h"
#include "unit/screens/ServiceStub.h"
#include "unit/screens/TouchProbe.h"
#include "unit/support/FixedClockAndFolder.h"

class InProcessHostBridge;

namespace screentest {

constexpr float kFrame = 1.f / 60.f;
// 2024-03-15 12:00:00 UTC.
constexpr std::time_t kNow = testsupport::kFixedNow;
// Enough frames for any loopback answer while each frame waits a few milliseconds on the
// sockets.
constexpr int kMaxFrames = 3000;

std::string sourceDir();
std::string buildDir();
// The bytes of a file; empty when it cannot be read.
std::string fileText(const std::string& path);
// The text of tests/fixtures/<folder>/<name>; a missing file fails the test.
std::string fixtureText(const std::string& folder, const std::string& name);
// The text parsed as JSON; null when it does not parse.
Json::Value parseJson(const std::string& text);
// A fixture file parsed as JSON; a file that does not parse fails the test.
Json::Value fixtureJson(const std::string& folder, const std::string& name);

class ScreenTest : public ::testing::Test {
protected:
    static constexpr const char* kAccessTokenPath = "application/getaccesstoken";
    static constexpr const char* kAuthTokenPath = "application/getauthtoken";

    void SetUp() override;
    void TearDown() override;

    // -- Frames, in app time -----------------------------------------------------------
    // `n` frames without waiting on the sockets.
    static void frames(int n);
    // One frame, then a short wait on the sockets.
    static void step();
    // Steps through `seconds` of app time.
    static void runFor(double seconds);
    // Steps until `done` holds or `maxFrames` frames have run; false if it never held.
    static bool runUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames);
    // Until no service task is pending.
    static bool runUntilIdle();
    // The director's app time in seconds.
    static double appTime();

    // -- Touches and keys, in window coordinates ---------------------------------------
    static stage::TouchDispatcher& touches();
    static void touchDown(stage::Point p);
    static void touchMove(stage::Point p);
    static void touchUp(stage::Point p);
    static void tap(stage::Point p);
    // Taps the centre of a node; false (and nothing touched) for a null node.
    static bool tapNode(const stage::Node* node);
    static void back();
    // The world centre of a node's box.
    static stage::Point centreOf(const stage::Node* node);

    // -- The tree ----------------------------------------------------------------------
    static stage::Scene* running();
    // The first node of class T in the running scene, or null.
    template <class T>
    static T* inRunningScene(Visibility visibility = Visibility::Any) {
        return findFirst<T>(running(), visibility);
    }
    // Draws the running scene to a PNG in the build folder.
    static bool renderTo(const std::string& fileName);

    stage::RefPtr<stage::Scene> scene;
    ServiceStub service;
    std::unique_ptr<DataManager> dm;
    std::unique_ptr<Player> player;
    // Suites add handlers of their own to it in their SetUp.
    InProcessHostBridge* host = nullptr;
    // The text of every play request the host received.
    std::vector<std::string> plays;
    // Every visibility the host's player view was given.
    std::vector<bool> playerVisibility;
    // The private writable folder, with a trailing slash.
    std::string writable;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    testsupport::FixedClockAndFolder clockAndFolder_;
};

}  // namespace screentest
