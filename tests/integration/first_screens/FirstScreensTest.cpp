// The first screens against vexo-demo-service in vexo-sim: the live view's carousel and
// guide, a play request with its record, a token that runs out on the way, a push to
// play, the leave box and the menu ring.
//
// Positions come from the tree dump (world boxes, design points, origin bottom-left), so
// the taps follow the layout. Screenshots go into the build folder for a look by eye.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/FUtils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "integration/calls/DemoServiceProcess.h"
#include "integration/process/ChildProcess.h"
#include "integration/sim/SimSupport.h"
#include "integration/startup/SimSession.h"

namespace u1test {
namespace {

using startuptest::SimSession;

constexpr double kStep = 0.1;
// Bounds in app time, far above what a loopback start or answer takes.
constexpr double kStartBound = 30;
constexpr double kAnswerBound = 10;
constexpr const char* kStreamPath = "/content/streaming/queryurl";
constexpr const char* kAccessTokenPath = "/content/application/getaccesstoken";

using startuptest::parseJson;
using startuptest::readText;

struct Channel {
    std::string code;
    std::string name;
    double ratio = 0;
};

// The catalogue's channels in list order.
std::vector<Channel> catalogue() {
    const Json::Value file = parseJson(readText(simtest::sourceDir() + "/service/catalog/channels.json"));
    std::vector<Channel> out;
    for (const Json::Value& c : file["channels"]) {
        if (!c["code"].isString() || !c["name"].isString()) continue;
        out.push_back({c["code"].asString(), c["name"].asString(), c["ratio"].isNumeric() ? c["ratio"].asDouble() : 0});
    }
    return out;
}

// -- Tree dump ------------------------------------------------------------------------------

const Json::Value* findClass(const Json::Value& node, const std::string& cls) {
    if (!node.isObject()) return nullptr;
    if (node["class"] == cls) return &node;
    for (const Json::Value& child : node["children"])
        if (const Json::Value* found = findClass(child, cls)) return found;
    return nullptr;
}

std::vector<Json::Value> all(const Json::Value& tree) {
    std::vector<Json::Value> out;
    simtest::collect(tree["root"], out);
    return out;
}

const Json::Value* childTagged(const Json::Value& node, int tag) {
    for (const Json::Value& child : node["children"])
        if (child["tag"].asInt() == tag) return &child;
    return nullptr;
}

bool shown(const Json::Value& node) { return node["visible"].asBool(); }

struct Point {
    double x = 0, y = 0;
};
Point centreOf(const Json::Value& node) {
    return {node["x"].asDouble() + node["w"].asDouble() / 2, node["y"].asDouble() + node["h"].asDouble() / 2};
}

// The carousel's balls: the live view's background holds the ball layer first.
std::vector<Json::Value> balls(const Json::Value& tree) {
    const Json::Value* live = findClass(tree["root"], "VexoNewLiveScene");
    if (!live || live->get("children", Json::Value()).empty()) return {};
    const Json::Value& background = (*live)["children"][0];
    if (background["children"].empty()) return {};
    std::vector<Json::Value> out;
    for (const Json::Value& ball : background["children"][0]["children"]) out.push_back(ball);
    return out;
}

// The front ball: the biggest one shown; its tag is the current channel's index. Null
// when the carousel is not laid out.
Json::Value frontBall(const std::vector<Json::Value>& ring) {
    Json::Value best;
    for (const Json::Value& ball : ring)
        if (shown(ball) && (best.isNull() || ball["w"].asDouble() > best["w"].asDouble())) best = ball;
    return best;
}

// Every ball shown with its face has its logo's picture.
bool logosIn(const std::vector<Json::Value>& ring) {
    for (const Json::Value& ball : ring) {
        const Json::Value* logo = childTagged(ball, 0);
        if (shown(ball) && logo && shown(*logo) && (*logo)["image"].asString().empty()) return false;
    }
    return !ring.empty();
}

// The programme names the guide shows, top row first.
std::vector<std::string> guideNames(const Json::Value& tree) {
    std::vector<std::string> out;
    const Json::Value* live = findClass(tree["root"], "VexoNewLiveScene");
    const Json::Value* table = live ? findClass(*live, "TableView") : nullptr;
    if (!table) return out;
    std::vector<Json::Value> nodes;
    simtest::collect(*table, nodes);
    for (const Json::Value& n : nodes)
        if (n["class"] == "TableViewCell" && shown(n))
            if (const Json::Value* row = childTagged(n, 0))
                if (const Json::Value* name = childTagged(*row, 2)) out.push_back((*name)["text"].asString());
    return out;
}

// The first node of `cls` showing `image`, visible or not; null when there is none.
Json::Value withImage(const Json::Value& tree, const std::string& cls, const std::string& image) {
    for (const Json::Value& n : all(tree))
        if (n["class"] == cls && n["image"] == image) return n;
    return Json::Value();
}

std::vector<Json::Value> ofClass(const Json::Value& tree, const std::string& cls) {
    std::vector<Json::Value> out;
    for (const Json::Value& n : all(tree))
        if (n["class"] == cls) out.push_back(n);
    return out;
}

// -- Fixture --------------------------------------------------------------------------------

class FirstScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = simtest::buildDir() + "/first_screens/" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        hostLog = dir + "/host.jsonl";
        channels = catalogue();
        ASSERT_EQ(channels.size(), 17u);
    }

    // Writes `values` into the app's settings store before it starts.
    void seedSettings(const std::map<std::string, std::string>& values) {
        stage::FileUtils::getInstance().setWritablePath(dir + "/writable");
        stage::UserDefault& store = stage::UserDefault::getInstance();
        store.reload();
        for (const auto& [key, value] : values) store.setStringForKey(key.c_str(), value);
        store.flush();
        store.purge();
    }
    // The live view's first-use overlay already seen.
    void seedFirstUseDone() {
        seedSettings({{SettingsKeys::kVexoLiveFirstEnter, SettingsKeys::kFirstEnterDone}});
    }

    void startService(const std::vector<std::string>& faults = {}) {
        std::string error;
        ASSERT_TRUE(service.start(dir + "/service.log", faults, error)) << error;
    }

    std::string settings() { return startuptest::demoSettingsFor(service.port(), dir); }
    std::vector<std::string> simArgs() {
        return {"--config", settings(), "--device", simtest::sourceDir() + "/config/device.json",
                "--writable", dir + "/writable", "--host-log", hostLog};
    }

    // Starts the sim (after `before`, script lines run ahead of any app time) and runs it
    // until the live view in the main frame has laid its carousel out.
    void startToLiveView(const std::string& before = "") {
        std::string error;
        ASSERT_TRUE(sim.start(simArgs(), dir, error)) << error;
        if (!before.empty()) {
            ASSERT_TRUE(sim.run(before));
        }
        ASSERT_TRUE(sim.advance(kStartBound, kStep, [&] { return sim.sceneClass() == "VexoSceneMain"; }));
        ASSERT_EQ(sim.sceneClass(), "VexoSceneMain") << sim.output();
        // The view enters after the fade; the logos that are downloaded come in.
        ASSERT_TRUE(sim.advance(kAnswerBound, kStep, [&] { return logosIn(balls(sim.tree())); }));
        ASSERT_FALSE(frontBall(balls(sim.tree())).isNull()) << sim.output();
    }

    void shot(const std::string& name) { ASSERT_TRUE(sim.run("shot " + dir + "/" + name + ".png")); }

    int currentChannel() {
        const Json::Value front = frontBall(balls(sim.tree()));
        return front.isNull() ? -1 : front["tag"].asInt();
    }

    void tap(const Point& p) {
        char line[64];
        std::snprintf(line, sizeof line, "tap %.1f %.1f\nwait 0.3", p.x, p.y);
        ASSERT_TRUE(sim.run(line));
    }
    void tapFrontBall() {
        const Json::Value front = frontBall(balls(sim.tree()));
        ASSERT_FALSE(front.isNull());
        tap(centreOf(front));
    }
    // A horizontal drag over the front ball by `dx` points, in 5-point moves.
    void dragCarousel(double dx) {
        const Json::Value front = frontBall(balls(sim.tree()));
        ASSERT_FALSE(front.isNull());
        const Point from = centreOf(front);
        const int moves = static_cast<int>(std::abs(dx) / 5);
        char line[128];
        std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f %.2f %d\nwait 0.5", from.x, from.y, from.x + dx,
                      from.y, 0.05 * moves, moves);
        ASSERT_TRUE(sim.run(line));
    }

    // The play records handed to the host's player so far.
    std::vector<Json::Value> playRecords() {
        std::vector<Json::Value> out;
        for (const Json::Value& line : startuptest::readJsonLines(hostLog))
            if (line["method"] == "playVideo" && line["dir"] == "to-host" && line["args"].isArray() &&
                !line["args"].empty() && line["args"][0].isString())
                out.push_back(parseJson(line["args"][0].asString()));
        return out;
    }
    bool waitForPlay(std::size_t count) {
        return sim.advance(kAnswerBound, kStep, [&] { return playRecords().size() >= count; }) &&
               playRecords().size() >= count;
    }

    // Paths of the service's requests so far, in order.
    std::vector<std::string> servicePaths() {
        std::vector<std::string> out;
        for (const std::string& line : service.logLines()) {
            std::istringstream in(line);
            std::string method, target;
            in >> method >> target;
            out.push_back(target.substr(0, target.find('?')));
        }
        return out;
    }

    std::string dir, hostLog;
    std::vector<Channel> channels;
    calltest::DemoServiceProcess service;
    SimSession sim;
};

// The record a tap on the front ball of channel `index` must hand over.
void expectLiveRecord(const Json::Value& record, const std::vector<Channel>& channels, std::size_t index) {
    ASSERT_TRUE(record.isObject());
    EXPECT_EQ(record["LinkType"], "channel");
    EXPECT_EQ(record["ChannelCode"], channels[index].code);
    EXPECT_EQ(record["VideoName"], channels[index].name);
    EXPECT_FALSE(record["Url"].asString().empty());
    const Json::Value& codes = record["ChannelCodeArray"];
    const Json::Value& names = record["ChannelNameArray"];
    ASSERT_EQ(codes.size(), channels.size());
    ASSERT_EQ(names.size(), channels.size());
    for (Json::ArrayIndex i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(codes[i], channels[i].code) << i;
        EXPECT_EQ(names[i], channels[i].name) << i;
        // Every channel carries today's guide, "hh:mm name" per programme.
        const Json::Value& guide = record["ChannelProgram"][channels[i].code];
        ASSERT_TRUE(guide.isArray()) << channels[i].code;
        ASSERT_FALSE(guide.empty()) << channels[i].code;
        EXPECT_TRUE(guide[0].isString() && guide[0].asString().rfind("00:00 ", 0) == 0) << guide[0];
    }
}

TEST_F(FirstScreensTest, GuestStartShowsNineBallsAndOneBareBallForSeventeenChannels) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startToLiveView());
    ASSERT_NO_FATAL_FAILURE(shot("live"));
    const std::vector<Json::Value> ring = balls(sim.tree());
    ASSERT_EQ(ring.size(), channels.size());
    int faced = 0, bare = 0, hidden = 0;
    std::set<int> tags;
    for (const Json::Value& ball : ring) {
        tags.insert(ball["tag"].asInt());
        const Json::Value* logo = childTagged(ball, 0);
        const Json::Value* label = childTagged(ball, 1);
        ASSERT_TRUE(logo && label);
        if (!shown(ball)) {
            ++hidden;
        } else if (shown(*logo) && shown(*label)) {
            ++faced;
            EXPECT_FALSE((*logo)["image"].asString().empty()) << ball["tag"];
        } else if (!shown(*logo) && !shown(*label)) {
            ++bare;
        }
    }
    EXPECT_EQ(faced, 9);
    EXPECT_EQ(bare, 1);
    EXPECT_EQ(hidden, 7);
    EXPECT_EQ(tags.size(), channels.size());
    EXPECT_EQ(currentChannel(), 0);
    // The guide shows the first channel's day.
    EXPECT_FALSE(guideNames(sim.tree()).empty());
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(FirstScreensTest, DragLeftByHundredPointsTurnsTwoChannelsForward) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startToLiveView());
    const std::vector<std::string> before = guideNames(sim.tree());
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(dragCarousel(-100));
    ASSERT_NO_FATAL_FAILURE(shot("turned"));
    EXPECT_EQ(currentChannel(), 2);
    const std::vector<std::string> after = guideNames(sim.tree());
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after, before);

    // The guide is the third channel's: the player's record of it lists the same names.
    ASSERT_NO_FATAL_FAILURE(tapFrontBall());
    ASSERT_TRUE(waitForPlay(1)) << sim.output();
    const Json::Value record = playRecords().front();
    EXPECT_EQ(record["ChannelCode"], channels[2].code);
    std::vector<std::string> listed;
    for (const Json::Value& p : record["ChannelProgram"][channels[2].code])
        if (p.asString().size() > 6) listed.push_back(p.asString().substr(6));
    for (const std::string& name : after)
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    // A drag to the right turns back.
    ASSERT_NO_FATAL_FAILURE(dragCarousel(50));
    EXPECT_EQ(currentChannel(), 1);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(FirstScreensTest, TappingTheFrontBallPlaysItsChannelWithTheFullRecord) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startToLiveView());
    // A channel the service gives ratio 0, three places forward.
    const std::size_t target = 3;
    ASSERT_EQ(channels[target].ratio, 0.0);
    // The first-use overlay goes with the first drag.
    ASSERT_FALSE(withImage(sim.tree(), "Sprite", "instroction_live.png").isNull());
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(dragCarousel(-50));
    EXPECT_TRUE(withImage(sim.tree(), "Sprite", "instroction_live.png").isNull());
    ASSERT_EQ(currentChannel(), static_cast<int>(target));
    ASSERT_NO_FATAL_FAILURE(tapFrontBall());
    ASSERT_TRUE(waitForPlay(1)) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("played"));
    const std::vector<Json::Value> records = playRecords();
    ASSERT_EQ(records.size(), 1u);
    expectLiveRecord(records[0], channels, target);
    EXPECT_DOUBLE_EQ(records[0]["Ratio"].asDouble(), 1.33);
    EXPECT_EQ(records[0]["VideoType"], -1);
    // Every stream request (the guest's first one also renews the auth token) asked for
    // that channel.
    std::size_t streams = 0;
    for (const std::string& line : service.logLines()) {
        if (line.find(kStreamPath) == std::string::npos) continue;
        ++streams;
        EXPECT_NE(line.find("channelcode=" + channels[target].code + "&"), std::string::npos) << line;
    }
    EXPECT_GE(streams, 1u);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(FirstScreensTest, AnAccessTokenThatRunsOutAtTheStreamRequestIsRenewed) {
    ASSERT_NO_FATAL_FAILURE(startService());
    seedFirstUseDone();
    ASSERT_NO_FATAL_FAILURE(startToLiveView());
    // From now on a token is refused from its third use: the one the start used is
    // spent, so the stream request meets a refusal.
    httplib::Client admin("127.0.0.1", service.port());
    const auto answer = admin.Post("/admin/fault?token-expiry=2", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer && answer->status == 200);
    const std::size_t before = servicePaths().size();
    ASSERT_NO_FATAL_FAILURE(tapFrontBall());
    ASSERT_TRUE(waitForPlay(1)) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    EXPECT_EQ(playRecords().size(), 1u);
    expectLiveRecord(playRecords()[0], channels, 0);

    std::vector<std::string> after = servicePaths();
    after.erase(after.begin(), after.begin() + static_cast<long>(before));
    std::vector<std::string> relevant;
    for (const std::string& path : after)
        if (path == kStreamPath || path.rfind("/content/application/", 0) == 0) relevant.push_back(path);
    ASSERT_GE(relevant.size(), 3u);
    EXPECT_EQ(relevant[0], kStreamPath);
    EXPECT_EQ(relevant[1], kAccessTokenPath);
    EXPECT_EQ(relevant.back(), kStreamPath);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(FirstScreensTest, APushToPlayStoredBeforeStartPlaysThatChannelOnce) {
    // A fresh install: the push plays even though the first-use overlay was never seen.
    ASSERT_NO_FATAL_FAILURE(startService());
    const std::size_t target = 8;
    ASSERT_NO_FATAL_FAILURE(startToLiveView("push p1, " + channels[target].code));
    ASSERT_TRUE(waitForPlay(1)) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("pushed"));
    const std::vector<Json::Value> records = playRecords();
    ASSERT_EQ(records.size(), 1u);
    expectLiveRecord(records[0], channels, target);
    EXPECT_EQ(currentChannel(), static_cast<int>(target));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    // The push text is gone from the settings store.
    const std::string store = readText(dir + "/writable/UserDefault.txt");
    EXPECT_EQ(store.find(channels[target].code), std::string::npos) << store;
    EXPECT_EQ(store.find("p1,"), std::string::npos) << store;
}

// The leave boxes of a tree: (shown, count).
std::pair<int, int> leaveBoxes(const Json::Value& tree) {
    int visible = 0, count = 0;
    for (const Json::Value& box : ofClass(tree, "PopUpBox")) {
        ++count;
        visible += shown(box);
    }
    return {visible, count};
}

TEST_F(FirstScreensTest, BackShowsOneLeaveBoxCancelHidesItConfirmEndsTheApp) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startToLiveView());
    ASSERT_TRUE(sim.run("key back\nwait 0.3"));
    ASSERT_NO_FATAL_FAILURE(shot("leave-box"));
    EXPECT_EQ(leaveBoxes(sim.tree()), std::make_pair(1, 1));
    const Json::Value cancel = withImage(sim.tree(), "ControlButton", "Cancel btn_off.png");
    ASSERT_FALSE(cancel.isNull());
    const Point cancelAt = centreOf(cancel);
    ASSERT_NO_FATAL_FAILURE(tap(cancelAt));
    EXPECT_EQ(leaveBoxes(sim.tree()).first, 0);
    EXPECT_EQ(sim.sceneClass(), "VexoSceneMain");
    ASSERT_TRUE(sim.run("key back\nwait 0.3"));
    EXPECT_EQ(leaveBoxes(sim.tree()), std::make_pair(1, 1));
    const Json::Value confirm = withImage(sim.tree(), "ControlButton", "Confirm btn_off.png");
    ASSERT_FALSE(confirm.isNull());
    const Point confirmAt = centreOf(confirm);
    EXPECT_EQ(sim.finish(), 0) << sim.output();

    // Confirming ends the director: the sim stops before the script's later lines.
    const std::string after = dir + "/after-confirm.json";
    char script[512];
    std::snprintf(script, sizeof script,
                  "wait-for scene VexoSceneMain %g\nwait 2\nkey back\nwait 0.3\ntap %.1f %.1f\nwait 1\ntree %s\n",
                  kStartBound, confirmAt.x, confirmAt.y, after.c_str());
    std::string command = std::string(VEXO_SIM_BIN) + " --script " + dir + "/confirm.txt";
    std::ofstream(dir + "/confirm.txt") << script;
    for (const std::string& arg : simArgs()) command += " '" + arg + "'";
    command += " > " + dir + "/confirm.out 2>&1";
    const testproc::CommandResult confirmRun = testproc::runShell(command);
    ASSERT_TRUE(confirmRun.message.empty()) << confirmRun.message;
    EXPECT_EQ(confirmRun.status, 0) << readText(dir + "/confirm.out");
    EXPECT_FALSE(std::ifstream(after).good()) << "the app went on after the confirm";
}

TEST_F(FirstScreensTest, MainButtonTogglesTheRingAndTheLiveIconKeepsTheLiveView) {
    ASSERT_NO_FATAL_FAILURE(startService());
    seedFirstUseDone();
    ASSERT_NO_FATAL_FAILURE(startToLiveView());
    const Json::Value mainButton = withImage(sim.tree(), "ControlButton", "Circular frame_off base.png");
    ASSERT_FALSE(mainButton.isNull());
    const Point mainAt = centreOf(mainButton);
    const auto ringShown = [&] {
        const Json::Value ring = withImage(sim.tree(), "Sprite", "btn masks.png");
        return !ring.isNull() && shown(ring);
    };
    ASSERT_FALSE(ringShown());
    ASSERT_NO_FATAL_FAILURE(tap(mainAt));
    ASSERT_NO_FATAL_FAILURE(shot("ring-open"));
    EXPECT_TRUE(ringShown());
    ASSERT_NO_FATAL_FAILURE(tap(mainAt));
    EXPECT_FALSE(ringShown());

    // Turned one channel, then the live icon: the same view stays, still turned.
    ASSERT_NO_FATAL_FAILURE(dragCarousel(-50));
    ASSERT_EQ(currentChannel(), 1);
    ASSERT_NO_FATAL_FAILURE(tap(mainAt));
    ASSERT_TRUE(ringShown());
    const Json::Value live = withImage(sim.tree(), "ControlButton", "icon_1-off.png");
    ASSERT_FALSE(live.isNull());
    ASSERT_TRUE(shown(live));
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(live)));
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("live-icon"));
    // Only the menu is brought in line: the ring stays open, the view is the same.
    EXPECT_EQ(sim.sceneClass(), "VexoSceneMain");
    EXPECT_EQ(ofClass(sim.tree(), "VexoNewLiveScene").size(), 1u);
    EXPECT_EQ(currentChannel(), 1);
    EXPECT_TRUE(playRecords().empty());
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

}  // namespace
}  // namespace u1test
