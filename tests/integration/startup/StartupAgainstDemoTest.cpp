// The app's start against vexo-demo-service: what the service is asked for, in which
// order, as whom, and when the main frame takes over; and a start without the service
// that keeps trying until the service comes up.
//
// The sim is driven in steps of app time, so each observation (a line the app printed,
// the running scene) carries the app time it was made at.

#include <gtest/gtest.h>
#include <unistd.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/CredentialStore.h"
#include "Classes/net/FUtils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "integration/calls/DemoServiceProcess.h"
#include "integration/startup/SimSession.h"

namespace startuptest {
namespace {

constexpr double kStep = 0.1;
// Bounds in app time: a start against a loopback service takes under ten seconds.
constexpr double kStartBound = 30;
constexpr const char* kMainFrame = "VexoSceneMain";
constexpr const char* kLoadedLine = "start-up data loaded";
constexpr const char* kUpdateDeviceToken = "PushNotificationUpdateDeviceToken";

const char* kProperties = "/config/Vexo2Production.properties";
const char* kLogin = "/account/v1/login/";
const char* kAccessToken = "/content/application/getaccesstoken";
const char* kChannelList = "/content/channel/list";
const char* kGuide = "/content/channel/queryepg";
const char* kShelfCategories = "/content/shelfCategory/list";
const char* kVideoCategories = "/content/videoCategory/list";
const char* kTypeConf = "/config/type.conf";

std::string sourceDir() {
    const char* d = std::getenv("VEXO_SOURCE_DIR");
    return d ? d : ".";
}

std::string urlDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// One line of the service's request log: "METHOD TARGET STATUS".
struct Logged {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;  // decoded; secrets read "***"
    std::string status;
};

std::vector<Logged> parseServiceLog(const std::vector<std::string>& lines) {
    std::vector<Logged> out;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        Logged entry;
        std::string target;
        in >> entry.method >> target >> entry.status;
        const std::size_t question = target.find('?');
        entry.path = target.substr(0, question);
        if (question != std::string::npos) {
            std::istringstream pairs(target.substr(question + 1));
            for (std::string pair; std::getline(pairs, pair, '&');) {
                if (pair.empty()) continue;
                const std::size_t eq = pair.find('=');
                entry.query[pair.substr(0, eq)] = eq == std::string::npos ? "" : urlDecoded(pair.substr(eq + 1));
            }
        }
        // The push server's registration is not part of the start's checks.
        if (entry.path.rfind("/push/", 0) != 0) out.push_back(entry);
    }
    return out;
}

std::vector<Logged> withPath(const std::vector<Logged>& log, const std::string& path) {
    std::vector<Logged> out;
    for (const Logged& entry : log)
        if (entry.path == path) out.push_back(entry);
    return out;
}

// Index of the first request to `path`, -1 when there is none.
int firstIndex(const std::vector<Logged>& log, const std::string& path) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].path == path) return static_cast<int>(i);
    return -1;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

std::vector<std::string> catalogueChannels() {
    Json::Value catalogue;
    FUtils::JSON::parseText(readText(sourceDir() + "/service/catalog/channels.json"), catalogue);
    std::vector<std::string> codes;
    for (const Json::Value& channel : catalogue["channels"])
        if (channel["code"].isString()) codes.push_back(channel["code"].asString());
    return codes;
}

// The app times of the host's push-group requests, with their arguments.
std::vector<std::pair<double, Json::Value>> pushGroupCalls(const std::string& hostLog) {
    std::vector<std::pair<double, Json::Value>> out;
    for (const Json::Value& line : readJsonLines(hostLog))
        if (line["method"] == kUpdateDeviceToken && line["dir"] == "to-host")
            out.emplace_back(line["t"].asDouble(), line["args"]);
    return out;
}

bool splashShown(const Json::Value& tree) {
    std::vector<const Json::Value*> stack = {&tree["root"]};
    while (!stack.empty()) {
        const Json::Value* node = stack.back();
        stack.pop_back();
        if ((*node)["class"] == "Sprite" && (*node)["image"] == "open_iPhone5.png" && (*node)["visible"].asBool())
            return true;
        for (const Json::Value& child : (*node)["children"]) stack.push_back(&child);
    }
    return false;
}

// A visible label whose text holds `part`.
bool labelShown(const Json::Value& tree, const std::string& part) {
    std::vector<const Json::Value*> stack = {&tree["root"]};
    while (!stack.empty()) {
        const Json::Value* node = stack.back();
        stack.pop_back();
        if ((*node)["class"] == "Label" && (*node)["visible"].asBool() && (*node)["text"].isString() &&
            (*node)["text"].asString().find(part) != std::string::npos)
            return true;
        for (const Json::Value& child : (*node)["children"]) stack.push_back(&child);
    }
    return false;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this process: runs in other checkouts use the same test names.
        dir = testing::TempDir() + "/startup-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        hostLog = dir + "/host.jsonl";
        serviceLog = dir + "/service.log";
    }
    // A passed test leaves nothing behind; a failed one leaves its logs and shots.
    void TearDown() override {
        if (!HasFailure()) std::system(("rm -rf '" + dir + "'").c_str());
    }

    // The demo settings pointed at `port`.
    std::string settingsFor(int port) { return demoSettingsFor(port, dir); }

    bool startSim(SimSession& sim, int port) {
        std::string error;
        const bool started = sim.start({"--config", settingsFor(port), "--device", sourceDir() + "/config/device.json",
                                        "--writable", dir + "/writable", "--host-log", hostLog},
                                       dir, error);
        EXPECT_TRUE(started) << error;
        return started;
    }

    // Runs until the main frame is the running scene, noting when the app reported its
    // data complete and when the fade began.
    struct Start {
        double loadedAt = -1;
        double fadeAt = -1;
        double mainAt = -1;
    };
    Start runToMainFrame(SimSession& sim) {
        Start start;
        const bool ran = sim.advance(kStartBound, kStep, [&] {
            if (start.loadedAt < 0 && sim.output().find(kLoadedLine) != std::string::npos) start.loadedAt = sim.appTime();
            if (start.fadeAt < 0 && sim.sceneClass() == "TransitionScene") start.fadeAt = sim.appTime();
            if (sim.sceneClass() != kMainFrame) return false;
            start.mainAt = sim.appTime();
            return true;
        });
        EXPECT_TRUE(ran) << sim.output();
        return start;
    }

    std::string dir, hostLog, serviceLog;
};

TEST_F(StartupTest, GuestStartAsksForEverythingOnceInOrderAndHandsOverASecondLater) {
    calltest::DemoServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start(serviceLog, {}, error)) << error;
    const std::string dayBefore = today();
    SimSession sim;
    ASSERT_TRUE(startSim(sim, service.port()));
    ASSERT_TRUE(sim.advance(0.5, kStep, nullptr));
    ASSERT_TRUE(sim.run("shot " + dir + "/splash.png"));
    EXPECT_TRUE(splashShown(sim.tree()));

    const Start start = runToMainFrame(sim);
    ASSERT_GT(start.mainAt, 0) << "no main frame after " << kStartBound << " s\n" << sim.output();
    ASSERT_TRUE(sim.run("wait 1\nshot " + dir + "/main.png"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    const std::string dayAfter = today();

    const std::vector<Logged> log = parseServiceLog(service.logLines());
    // The sign-in is the guest's: empty account and password.
    const std::vector<Logged> logins = withPath(log, kLogin);
    ASSERT_FALSE(logins.empty());
    for (const Logged& login : logins) {
        EXPECT_EQ(login.query.at("account"), "");
        EXPECT_EQ(login.query.at("password"), "");
        EXPECT_EQ(login.query.at("servicecode"), "vexo");
    }
    EXPECT_EQ(withPath(log, kProperties).size(), 1u);
    EXPECT_EQ(withPath(log, kAccessToken).size(), 1u);
    EXPECT_EQ(withPath(log, kChannelList).size(), 1u);
    EXPECT_EQ(withPath(log, kShelfCategories).size(), 1u);
    EXPECT_EQ(withPath(log, kVideoCategories).size(), 1u);
    EXPECT_EQ(withPath(log, kTypeConf).size(), 1u);

    // One guide request per channel, for today.
    std::multiset<std::string> guided;
    for (const Logged& guide : withPath(log, kGuide)) {
        guided.insert(guide.query.at("channelcode"));
        EXPECT_EQ(guide.query.at("startdate"), guide.query.at("enddate"));
        EXPECT_TRUE(guide.query.at("startdate") == dayBefore || guide.query.at("startdate") == dayAfter)
            << guide.query.at("startdate");
    }
    const std::vector<std::string> channels = catalogueChannels();
    ASSERT_FALSE(channels.empty());
    EXPECT_EQ(guided, std::multiset<std::string>(channels.begin(), channels.end()));

    // Token, then the channel list, then the rest.
    const int list = firstIndex(log, kChannelList);
    EXPECT_LT(firstIndex(log, kAccessToken), list);
    EXPECT_LT(firstIndex(log, kLogin), list);
    for (const char* path : {kGuide, kShelfCategories, kVideoCategories, kTypeConf}) {
        EXPECT_GT(firstIndex(log, path), list) << path;
    }

    // The hand-over (the push set-up is its first act) comes a second after everything
    // was in, and the fade to the main frame takes another second.
    ASSERT_GT(start.loadedAt, 0);
    const auto groups = pushGroupCalls(hostLog);
    const auto handOver = std::find_if(groups.begin(), groups.end(),
                                       [&](const auto& call) { return call.first > start.loadedAt - kStep; });
    ASSERT_NE(handOver, groups.end());
    EXPECT_EQ(handOver->second[0].asString(), "nonmember");
    const double handOverAt = handOver->first;
    EXPECT_GT(handOverAt - start.loadedAt, 1.0 - 1.5 * kStep);
    EXPECT_LT(handOverAt - start.loadedAt, 1.0 + 0.5 * kStep);
    EXPECT_GT(start.fadeAt, handOverAt - kStep);
    EXPECT_GT(start.mainAt - handOverAt, 1.0 - 0.5 * kStep);
    EXPECT_LT(start.mainAt - handOverAt, 1.0 + 1.5 * kStep);
    std::printf("start-up against the demo service: data in by %.1f s, hand-over at %.2f s, main frame at %.1f s "
                "(app time)\n",
                start.loadedAt, handOverAt, start.mainAt);
}

TEST_F(StartupTest, RememberedMemberSignsInAsThatMember) {
    // The settings store of the app's writable folder, written as the sign-in view would.
    const std::string writable = dir + "/writable";
    stage::FileUtils::getInstance().setWritablePath(writable);
    stage::UserDefault::getInstance().reload();
    ASSERT_TRUE(CredentialStore::rememberMember("member@vexo.tw", "vexo1234"));
    stage::UserDefault::getInstance().purge();
    EXPECT_EQ(readText(writable + "/UserDefault.txt").find("vexo1234"), std::string::npos);

    calltest::DemoServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start(serviceLog, {}, error)) << error;
    SimSession sim;
    ASSERT_TRUE(startSim(sim, service.port()));
    const Start start = runToMainFrame(sim);
    ASSERT_GT(start.mainAt, 0) << sim.output();
    EXPECT_EQ(sim.finish(), 0) << sim.output();

    const std::vector<Logged> log = parseServiceLog(service.logLines());
    const std::vector<Logged> logins = withPath(log, kLogin);
    ASSERT_FALSE(logins.empty());
    for (const Logged& login : logins) {
        EXPECT_EQ(login.query.at("account"), "member@vexo.tw");
        // The service masks any password it was given.
        EXPECT_EQ(login.query.at("password"), "***");
    }
    // Signed in as that member: the push group is the members'.
    const auto groups = pushGroupCalls(hostLog);
    ASSERT_FALSE(groups.empty());
    for (const auto& call : groups) {
        EXPECT_EQ(call.second[0].asString(), "member");
        EXPECT_NE(call.second[1].asString(), "guest");
    }
    // The password never reaches the app's log.
    EXPECT_EQ(sim.output().find("vexo1234"), std::string::npos);
}

TEST_F(StartupTest, WithoutTheServiceTheSplashSaysSoAndTriesAgainAtGrowingIntervalsUntilItComesUp) {
    calltest::ReservedPort reserved;
    const int port = reserved.port();
    ASSERT_GT(port, 0);
    SimSession sim;
    ASSERT_TRUE(startSim(sim, port));

    // Each check sends a sign-in and an access-token request (both untagged); each fails.
    const std::string failed = "onRequestFail:(0)()";
    std::vector<double> failures;
    ASSERT_TRUE(sim.advance(7, kStep, [&] {
        for (std::size_t n = countOf(sim.output(), failed); failures.size() < n;) failures.push_back(sim.appTime());
        return false;
    }));
    ASSERT_TRUE(sim.run("shot " + dir + "/offline.png"));
    EXPECT_EQ(sim.sceneClass(), "SceneOpen");
    EXPECT_TRUE(splashShown(sim.tree()));
    EXPECT_TRUE(labelShown(sim.tree(), "無法連線到服務")) << "the splash says the service cannot be reached";
    // The properties file is asked for once, at the start, and never again.
    EXPECT_EQ(countOf(sim.output(), "onRequestFail:(0)(Vexo2Production.properties)"), 1u);

    // Failures come in pairs, one pair per check, 2 s and then 4 s apart.
    std::vector<std::vector<double>> bursts;
    for (double t : failures) {
        if (bursts.empty() || t - bursts.back().back() > 1.0) bursts.emplace_back();
        bursts.back().push_back(t);
    }
    ASSERT_EQ(bursts.size(), 3u) << sim.output();
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_EQ(bursts[i].size(), 2u) << "check " << i;
        if (i > 0) {
            const double wait = i == 1 ? 2.0 : 4.0;
            EXPECT_NEAR(bursts[i].front() - bursts[i - 1].front(), wait, 2.5 * kStep) << "check " << i;
        }
    }

    // The service comes up: the next check gets through and the start completes.
    calltest::DemoServiceProcess service;
    std::string error;
    reserved.release();
    ASSERT_TRUE(service.start(serviceLog, {}, error, port)) << error;
    const Start start = runToMainFrame(sim);
    ASSERT_GT(start.mainAt, 0) << sim.output();
    EXPECT_EQ(sim.finish(), 0) << sim.output();

    const std::vector<Logged> log = parseServiceLog(readLines(serviceLog));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log[0].path == kLogin || log[0].path == kAccessToken) << log[0].path;
    EXPECT_EQ(withPath(log, kAccessToken).size(), 1u);
    EXPECT_EQ(withPath(log, kProperties).size(), 0u);
    EXPECT_LT(firstIndex(log, kAccessToken), firstIndex(log, kChannelList));
    for (const char* path : {kGuide, kShelfCategories, kVideoCategories, kTypeConf}) {
        EXPECT_GT(firstIndex(log, path), firstIndex(log, kChannelList)) << path;
    }
}

}  // namespace
}  // namespace startuptest
