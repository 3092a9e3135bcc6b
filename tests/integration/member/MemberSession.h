#pragma once
// The member's screens in vexo-sim against vexo-demo-service: a fixture that starts both,
// reaches the main frame with the first-use hints already seen, and reads the tree dump,
// the host log, the service's request log and the settings store.
//
// Positions come from the tree dump (world boxes, design points, origin bottom-left).

#include <gtest/gtest.h>
#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "integration/calls/DemoServiceProcess.h"
#include "integration/startup/SimSession.h"

namespace membertest {

struct Point {
    double x = 0, y = 0;
};

// -- Tree dump --------------------------------------------------------------------------------
std::vector<Json::Value> all(const Json::Value& node);
std::vector<Json::Value> ofClass(const Json::Value& node, const std::string& cls);
// The first node of `cls` in `node`'s subtree, null when none.
Json::Value firstOf(const Json::Value& node, const std::string& cls);
// The first node of `cls` showing `image` (shown or not); null when none.
Json::Value withImage(const Json::Value& node, const std::string& cls, const std::string& image);
// Every label text shown in `node`'s subtree.
std::vector<std::string> shownTexts(const Json::Value& node);
bool hasShownText(const Json::Value& node, const std::string& text);
bool shown(const Json::Value& node);
Point centreOf(const Json::Value& node);

using startuptest::parseJson;
using startuptest::readText;

class MemberScreensTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.1;
    static constexpr double kStartBound = 30;
    static constexpr double kAnswerBound = 10;

    void SetUp() override;

    // -- Service ----------------------------------------------------------------------------
    void startService(const std::vector<std::string>& faults = {}, const std::string& catalog = "");
    // POST /admin/...; true on 200.
    bool admin(const std::string& target);
    // The request log's targets (path and query, secrets masked) so far, in order.
    std::vector<std::string> requests();
    // Those whose path is `path`.
    std::vector<std::string> requestsTo(const std::string& path);

    // -- App --------------------------------------------------------------------------------
    // Values written into the settings store before the app starts.
    void seedSettings(const std::map<std::string, std::string>& values);
    // The app's settings store as the app left it (read after finish()).
    std::string storedValue(const std::string& key, const std::string& absent = "<absent>");
    std::string storeText();
    // Starts the sim (the first-use hints seen) and runs it until the main frame's first
    // view is in; `before` runs ahead of any app time.
    void start(const std::string& before = "");
    // Runs until `done` or the bound; false when the bound passed.
    bool until(const std::function<bool()>& done, double bound = kAnswerBound);
    void tap(const Point& p, double wait = 0.4);
    void tapNode(const Json::Value& node, double wait = 0.4);
    void drag(const Point& from, const Point& to, double seconds = 0.5, int steps = 10);
    void shot(const std::string& name);
    // The main button, then the ring's icon `icon` (e.g. "icon_4-off.png"), then the new frame.
    void openArea(const std::string& icon);
    // A sub-menu button of the personal area: "紀錄" play records, "收藏" favourites, "設定" settings.
    void openPersonal(const std::string& iconPicture);
    // The content view of `cls` in the current tree; null when absent.
    Json::Value view(const std::string& cls);
    // Host-log lines of `method` sent to the host.
    std::vector<Json::Value> hostCalls(const std::string& method);
    // Play-parameter records handed to the player so far.
    std::vector<Json::Value> playRecords();

    // -- The settings page ----------------------------------------------------------------
    void openSettingsPage();
    Json::Value settingsPage() { return view("VexoScenePersonalConfig"); }
    // The shown button of `picture` in the settings page whose frame it is, topmost first.
    Json::Value settingsRow(const std::string& picture, int nth = 0);
    Json::Value settingsButton(const std::string& picture);
    std::vector<Json::Value> settingsFields() { return ofClass(settingsPage(), "EditBox"); }
    bool loginPanelOpen();
    void openLoginPanel();
    void typeInto(std::size_t field, const std::string& text);
    void erase(std::size_t field);
    // Types both fields (an empty text is not typed), presses `action` and waits for the
    // loading box to go.
    void submit(const std::string& account, const std::string& password,
                const std::string& action = "setting_btnlogin_off.png");
    // From a started app: the settings page, its sign-in panel, and a member signed in.
    void signIn(const std::string& account, const std::string& password);
    bool loadingBoxShown() { return !firstOf(sim.tree(), "CCLayerLoading").isNull(); }

    // -- The service's own answers ---------------------------------------------------------
    // A video's name as the service lists it, "" when it has none.
    std::string videoName(const std::string& code);

    std::vector<std::string> simArgs();

    std::string dir, hostLog;
    calltest::DemoServiceProcess service;
    startuptest::SimSession sim;
};

}  // namespace membertest
