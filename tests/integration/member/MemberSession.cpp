/*
 * Plays a member's session by sending short text commands to the simulator and reading what it
 * left behind: the tree dump, the host log, the service's log and the settings store. The service
 * must be started before the app, because its port goes into the settings file the app is given.
 * The store is seeded before the app runs, in the same writable directory. Each lookup takes a new
 * dump and returns copies of nodes, so a node kept across a command shows the old state. Helpers
 * that assert only return from themselves on failure, so callers wrap them in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "integration/member/MemberSession.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Classes/data/SettingsKeys.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "integration/sim/SimSupport.h"

namespace membertest {

std::vector<Json::Value> all(const Json::Value& node) {
    std::vector<Json::Value> out;
    // A dump holds its top node under "root", while a node taken out of it has no such member.
    // Accepting both lets a result of view() be searched again.
    simtest::collect(node.isMember("root") ? node["root"] : node, out);
    return out;
}

std::vector<Json::Value> ofClass(const Json::Value& node, const std::string& cls) {
    std::vector<Json::Value> out;
    for (const Json::Value& n : all(node))
        if (n["class"] == cls) out.push_back(n);
    return out;
}

Json::Value firstOf(const Json::Value& node, const std::string& cls) {
    for (const Json::Value& n : all(node))
        if (n["class"] == cls) return n;
    return Json::Value();
}

// The first match wins even when it is hidden, so a caller that needs a visible node must check it
// with shown().
Json::Value withImage(const Json::Value& node, const std::string& cls, const std::string& image) {
    for (const Json::Value& n : all(node))
        if (n["class"] == cls && n["image"] == image) return n;
    return Json::Value();
}

std::vector<std::string> shownTexts(const Json::Value& node) {
    std::vector<std::string> out;
    for (const Json::Value& n : all(node))
        if (n["class"] == "Label" && shown(n) && n["text"].isString() && !n["text"].asString().empty())
            out.push_back(n["text"].asString());
    return out;
}

// Compares whole label texts, not parts of them: blanks and line breaks in `text` count.
bool hasShownText(const Json::Value& node, const std::string& text) {
    for (const std::string& t : shownTexts(node))
        if (t == text) return true;
    return false;
}

// The isObject() test makes the null of a failed lookup read as not shown, so one call covers both
// an absent and a hidden node.
bool shown(const Json::Value& node) { return node.isObject() && node["visible"].asBool(); }

Point centreOf(const Json::Value& node) {
    // x and y are the lower left corner: a box at 100, 200 of size 40 by 60 gives 120, 230. A null
    // node gives 0, 0, which is why tapNode() checks the node first.
    return {node["x"].asDouble() + node["w"].asDouble() / 2, node["y"].asDouble() + node["h"].asDouble() / 2};
}


// -- Fixture --------------------------------------------------------------------------------

void MemberScreensTest::SetUp() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together make the directory, so tests do not share logs or settings. It
    // is emptied first, because the checks count log lines and an earlier run's lines would add to
    // them.
    dir = simtest::buildDir() + "/member/" + info->test_suite_name() + "." + info->name();
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    hostLog = dir + "/host.jsonl";
}

void MemberScreensTest::startService(const std::vector<std::string>& faults, const std::string& catalog) {
    std::string error;
    std::vector<std::string> options = faults;
    ASSERT_TRUE(service.start(dir + "/service.log", options, error, 0, catalog)) << error;
}

bool MemberScreensTest::admin(const std::string& target) {
    httplib::Client client("127.0.0.1", service.port());
    const auto answer = client.Post(target.c_str(), "", "application/x-www-form-urlencoded");
    // The answer is empty when the connection fails, so it is tested before its status is read.
    return answer && answer->status == 200;
}

std::vector<std::string> MemberScreensTest::requests() {
    std::vector<std::string> out;
    for (const std::string& line : service.logLines()) {
        std::istringstream in(line);
        // Only the first two words of a log line are read: the method and the target. The rest of
        // the line is ignored.
        std::string method, target;
        in >> method >> target;
        out.push_back(target);
    }
    return out;
}

std::vector<std::string> MemberScreensTest::requestsTo(const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& target : requests())
        if (target.substr(0, target.find('?')) == path) out.push_back(target);
    return out;
}

void MemberScreensTest::seedSettings(const std::map<std::string, std::string>& values) {
    // The path is set before the reload, so that the store works on this test's directory. The
    // flush has to come before the app starts, since the app is given the same directory.
    stage::FileUtils::getInstance().setWritablePath(dir + "/writable");
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.reload();
    for (const auto& [key, value] : values) store.setStringForKey(key.c_str(), value);
    store.flush();
    store.purge();
}

// The default for `absent` is a text no test stores, which tells a missing key from one stored as
// an empty string.
std::string MemberScreensTest::storedValue(const std::string& key, const std::string& absent) {
    stage::FileUtils::getInstance().setWritablePath(dir + "/writable");
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.reload();
    const std::string value = store.getStringForKey(key.c_str(), absent);
    store.purge();
    return value;
}

std::string MemberScreensTest::storeText() { return readText(dir + "/writable/UserDefault.txt"); }

std::vector<std::string> MemberScreensTest::simArgs() {
    const std::string settings = startuptest::demoSettingsFor(service.port(), dir);
    return {"--config", settings, "--device", simtest::sourceDir() + "/config/device.json",
            "--writable", dir + "/writable", "--host-log", hostLog};
}

void MemberScreensTest::start(const std::string& before) {
    // A test may call start() again after finish(). The second app then gets the same writable
    // directory, with these two keys written once more.
    seedSettings({{SettingsKeys::kVexoLiveFirstEnter, SettingsKeys::kFirstEnterDone},
                  {SettingsKeys::kVexoStationFirstEnter, SettingsKeys::kFirstEnterDone}});
    std::string error;
    ASSERT_TRUE(sim.start(simArgs(), dir, error)) << error;
    if (!before.empty()) {
        ASSERT_TRUE(sim.run(before));
    }
    ASSERT_TRUE(sim.advance(kStartBound, kStep, [&] { return sim.sceneClass() == "VexoSceneMain"; }));
    ASSERT_EQ(sim.sceneClass(), "VexoSceneMain") << sim.output();
    // The fade ends and the first view enters.
    ASSERT_TRUE(sim.run("wait 1"));
}

bool MemberScreensTest::until(const std::function<bool()>& done, double bound) {
    // The result of advance() is not taken as proof that the condition came true, so `done` is
    // asked once more at the end.
    return sim.advance(bound, kStep, done) && done();
}

void MemberScreensTest::tap(const Point& p, double wait) {
    char line[96];
    // Point 320, 600 with a wait of 0.4 becomes "tap 320.0 600.0" and "wait 0.40". The wait is
    // what gives the app time to react before the next dump.
    std::snprintf(line, sizeof line, "tap %.1f %.1f\nwait %.2f", p.x, p.y, wait);
    ASSERT_TRUE(sim.run(line));
}

void MemberScreensTest::tapNode(const Json::Value& node, double wait) {
    // A failed lookup stops here instead of becoming a touch at 0, 0.
    ASSERT_TRUE(node.isObject()) << "no such node";
    ASSERT_TRUE(shown(node)) << node["image"];
    tap(centreOf(node), wait);
}

void MemberScreensTest::drag(const Point& from, const Point& to, double seconds, int steps) {
    char line[160];
    std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f %.2f %d\nwait 0.5", from.x, from.y, to.x, to.y, seconds,
                  steps);
    ASSERT_TRUE(sim.run(line));
}

void MemberScreensTest::shot(const std::string& name) { ASSERT_TRUE(sim.run("shot " + dir + "/" + name + ".png")); }

void MemberScreensTest::openArea(const std::string& icon) {
    // The ring's icon is looked up in a new dump after the 0.8 s wait, because the first touch
    // changes what is on the screen.
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Circular frame_off base.png"), 0.8));
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", icon), 0.1));
    // The cross-fade to the new frame, then its view.
    ASSERT_TRUE(sim.run("wait 1.2"));
}

void MemberScreensTest::openPersonal(const std::string& iconPicture) {
    Json::Value button = withImage(sim.tree(), "ControlButton", iconPicture);
    if (!shown(button)) {
        // The collapsed unit opens the personal sub-menu first.
        ASSERT_NO_FATAL_FAILURE(openArea("icon_4-off.png"));
        // `button` is a copy from before the sub-menu opened, so it has to be looked up again. If
        // it is still missing, tapNode() fails the test.
        button = withImage(sim.tree(), "ControlButton", iconPicture);
    }
    ASSERT_NO_FATAL_FAILURE(tapNode(button, 1.0));
}

Json::Value MemberScreensTest::view(const std::string& cls) { return firstOf(sim.tree(), cls); }

std::vector<Json::Value> MemberScreensTest::hostCalls(const std::string& method) {
    std::vector<Json::Value> out;
    for (const Json::Value& line : startuptest::readJsonLines(hostLog))
        if (line["method"] == method && line["dir"] == "to-host") out.push_back(line);
    // Log lines of the same method in another direction are left out, so a call is not counted
    // together with its reply.
    return out;
}

void MemberScreensTest::openSettingsPage() {
    ASSERT_NO_FATAL_FAILURE(openArea("icon_4-off.png"));
    ASSERT_TRUE(until([&] { return shown(settingsPage()); })) << sim.output();
}

Json::Value MemberScreensTest::settingsRow(const std::string& picture, int nth) {
    std::vector<Json::Value> rows;
    for (const Json::Value& b : ofClass(settingsPage(), "ControlButton"))
        if (b["image"] == picture && shown(b)) rows.push_back(b);
    // Several rows can share one picture, and the order of the dump is not relied on. y grows
    // upwards, so the largest y comes first and `nth` 0 is the top row. An `nth` past the end
    // gives null, which tapNode() reports.
    std::sort(rows.begin(), rows.end(),
              [](const Json::Value& a, const Json::Value& b) { return a["y"].asDouble() > b["y"].asDouble(); });
    return nth < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(nth)] : Json::Value();
}

Json::Value MemberScreensTest::settingsButton(const std::string& picture) {
    return withImage(settingsPage(), "ControlButton", picture);
}

bool MemberScreensTest::loginPanelOpen() {
    // Either picture counts as open: the account and password frame when nobody is signed in, or
    // the logout button when a member is.
    return shown(withImage(settingsPage(), "Sprite", "setting_frame_account&password.png")) ||
           shown(settingsButton("setting_btnlogout_off.png"));
}

void MemberScreensTest::openLoginPanel() {
    ASSERT_NO_FATAL_FAILURE(tapNode(settingsRow("setting_frame_single.png")));
    ASSERT_TRUE(loginPanelOpen());
}

void MemberScreensTest::typeInto(std::size_t field, const std::string& text) {
    const std::vector<Json::Value> boxes = settingsFields();
    // Fields are numbered in dump order; submit() uses 0 for the account and 1 for the password.
    // The touch comes first so that the typed text goes to this field. `text` is put into the
    // script as it is, so it must not contain a line break.
    ASSERT_GT(boxes.size(), field);
    ASSERT_NO_FATAL_FAILURE(tapNode(boxes[field], 0.1));
    ASSERT_TRUE(sim.run("type " + text + "\nwait 0.1"));
}

void MemberScreensTest::erase(std::size_t field) {
    const std::vector<Json::Value> boxes = settingsFields();
    ASSERT_GT(boxes.size(), field);
    ASSERT_NO_FATAL_FAILURE(tapNode(boxes[field], 0.1));
    std::string keys;
    // The field's length is not read: 24 presses are sent whatever it holds, which limits the text
    // this can clear.
    for (int i = 0; i < 24; ++i) keys += "key backspace\n";
    ASSERT_TRUE(sim.run(keys + "wait 0.1"));
}

void MemberScreensTest::submit(const std::string& account, const std::string& password, const std::string& action) {
    if (!account.empty()) {
        ASSERT_NO_FATAL_FAILURE(typeInto(0, account));
    }
    if (!password.empty()) {
        ASSERT_NO_FATAL_FAILURE(typeInto(1, password));
    }
    // The 0.2 s after the touch gives the loading box time to appear. Without it, the wait below
    // could see no box yet and end before the request had begun.
    ASSERT_NO_FATAL_FAILURE(tapNode(settingsButton(action), 0.2));
    ASSERT_TRUE(until([&] { return !loadingBoxShown(); })) << sim.output();
    ASSERT_TRUE(sim.run("wait 0.5"));
}

void MemberScreensTest::signIn(const std::string& account, const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(openSettingsPage());
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    ASSERT_NO_FATAL_FAILURE(submit(account, password));
    // The logout button is the proof of a sign-in; the loading box also goes away after a refused
    // one.
    ASSERT_TRUE(shown(settingsButton("setting_btnlogout_off.png"))) << account;
}

std::string MemberScreensTest::videoName(const std::string& code) {
    httplib::Client client("127.0.0.1", service.port());
    const auto token = client.Get(
        "/content/application/getaccesstoken?&grant_type=authorization_code&client_id=vexo-demo&client_secret=demo-secret");
    if (!token || token->status != 200) return "";
    const std::string body = token->body;
    const std::size_t at = body.find("access_token=");
    if (at == std::string::npos) return "";
    // 13 is the length of "access_token=". From "access_token=abc&x=1" this leaves "abc&x=1", and
    // the next line cuts it to "abc". With no separator behind it, the rest of the body is the
    // token.
    std::string value = body.substr(at + 13);
    value = value.substr(0, value.find_first_of("&\r\n"));
    const auto answer = client.Get("/content/video/query?&access_token=" + value + "&devicecode=mobile&videocode=" + code);
    if (!answer) return "";
    const Json::Value json = parseJson(answer->body);
    const Json::Value& results = json["results"];
    // The array is checked before its first element is read, so a missing, empty or differently
    // shaped result gives "" and does not throw.
    return results.isArray() && !results.empty() && results[0]["videoname"].isString() ? results[0]["videoname"].asString()
                                                                                         : "";
}

std::vector<Json::Value> MemberScreensTest::playRecords() {
    std::vector<Json::Value> out;
    for (const Json::Value& line : hostCalls("playVideo"))
        if (line["args"].isArray() && !line["args"].empty() && line["args"][0].isString())
            out.push_back(parseJson(line["args"][0].asString()));
    return out;
}

}  // namespace membertest
