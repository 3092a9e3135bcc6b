#include "integration/faults/FaultRun.h"

#include <httplib.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "integration/calls/DemoServiceProcess.h"
#include "integration/faults/DroppingListener.h"
#include "integration/sim/SimSupport.h"
#include "integration/startup/SimSession.h"

namespace faulttest {

namespace {

using startuptest::SimSession;

// App time moves in steps of this size; a window of 10 s is therefore 100 steps.
constexpr double kStep = 0.1;
constexpr double kWindow = 10.0;
// Bounds in app time, far above what the app needs once the fault is off.
constexpr double kRecoveryBound = 60;
constexpr double kAnswerBound = 20;
constexpr const char* kMainFrame = "VexoSceneMain";
constexpr const char* kRetryNotice = "無法連線到服務";
constexpr const char* kPlayFailureTitle = "無法播放";
constexpr const char* kCloseButtonPicture = "close icon_off.png";
constexpr const char* kListMessage = "暫時無法取得內容";
constexpr const char* kRingButtonPicture = "Circular frame_off base.png";
constexpr const char* kStationIconPicture = "icon_2-off.png";
constexpr int kLoadingBoxTag = 99999;


// Counts matches that do not overlap: "aa" is found twice in "aaaa". `part` must not be empty, as
// the search moves on by its length.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// -- Tree dump ------------------------------------------------------------------------------

void collect(const Json::Value& node, std::vector<const Json::Value*>& out) {
    // A missing root or a node that is no object ends the branch here, so an empty dump gives an
    // empty list instead of an error.
    if (!node.isObject()) return;
    out.push_back(&node);
    for (const Json::Value& child : node["children"]) collect(child, out);
}

// Every node of the dump, a parent before its children. The pointers lead into `tree` and are good
// only as long as it lives, which is why the helpers below return points and flags, not nodes.
std::vector<const Json::Value*> nodes(const Json::Value& tree) {
    std::vector<const Json::Value*> out;
    collect(tree["root"], out);
    return out;
}

// True when a label contains `part` anywhere in its text. Only the label's own visible flag is
// looked at, not those of its parents.
bool labelShown(const Json::Value& tree, const std::string& part) {
    for (const Json::Value* n : nodes(tree))
        if ((*n)["class"] == "Label" && (*n)["visible"].asBool() && (*n)["text"].isString() &&
            (*n)["text"].asString().find(part) != std::string::npos)
            return true;
    return false;
}

// A place to tap. The default of -1 stands for "not found", and valid() tells the two apart by x
// alone.
struct Point {
    double x = -1, y = -1;
    bool valid() const { return x >= 0; }
};

// Node boxes are given by a corner and a size: x 100 and w 40 give 120.
Point centreOf(const Json::Value& node) {
    return {node["x"].asDouble() + node["w"].asDouble() / 2, node["y"].asDouble() + node["h"].asDouble() / 2};
}

// The front ball of the carousel: the biggest ball shown in the live view's ball layer.
Point frontBall(const Json::Value& tree) {
    // With several live views in the tree the last one in dump order is taken.
    const Json::Value* live = nullptr;
    for (const Json::Value* n : nodes(tree))
        if ((*n)["class"] == "VexoNewLiveScene") live = n;
    if (!live || (*live)["children"].empty()) return {};
    // The balls sit at a fixed depth: first child of the live view, then the first child of that.
    // Either level may still be empty while the view is being built, and then there is no ball to
    // tap.
    const Json::Value& background = (*live)["children"][0];
    if (background["children"].empty()) return {};
    const Json::Value* best = nullptr;
    // Balls are the layer's sprites; its channel name and focus ring are not.
    for (const Json::Value& ball : background["children"][0]["children"])
        if (ball["class"] == "Sprite" && ball["visible"].asBool() &&
            (!best || ball["w"].asDouble() > (*best)["w"].asDouble()))
            best = &ball;
    return best ? centreOf(*best) : Point();
}

bool loadingBoxShown(const Json::Value& tree) {
    for (const Json::Value* n : nodes(tree))
        if ((*n)["tag"] == kLoadingBoxTag && (*n)["visible"].asBool()) return true;
    return false;
}

// A visible node of `cls` anywhere in the tree.
bool shows(const Json::Value& tree, const std::string& cls) {
    for (const Json::Value* n : nodes(tree))
        if ((*n)["class"] == cls && (*n)["visible"].asBool()) return true;
    return false;
}

Point withPicture(const Json::Value& tree, const std::string& picture) {
    for (const Json::Value* n : nodes(tree))
        if ((*n)["image"] == picture && (*n)["visible"].asBool()) return centreOf(*n);
    return {};
}

// The socket inodes a process holds open, from its descriptors.
std::set<std::string> socketInodes(pid_t pid) {
    std::set<std::string> inodes;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A descriptor can be closed between the listing and this read. It has an error of its
        // own, so that such an entry is skipped and the walk goes on.
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(it->path(), unreadable).string();
        // The link reads like "socket:[12345]": 8 characters before the number and one after it,
        // so 14 - 9 leaves the 5 digits.
        if (!unreadable && target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

// The app's established connections to 127.0.0.1:`port`, from the kernel's table. Only
// the app's own sockets count, and each once: on a busy machine the table changes while
// it is read, and an entry may be listed twice.
int clientConnections(pid_t pid, int port) {
    const std::set<std::string> owned = socketInodes(pid);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    std::set<std::string> counted;
    char remote[16];
    // The table writes ports as four upper-case hex digits: 8080 becomes ":1F90", which is
    // compared with the last five characters of the peer's address.
    std::snprintf(remote, sizeof remote, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        // State 01 is an established connection. The service's own ends of the same connections
        // are in this table too; the peer port and the owned inodes keep them out.
        if (state == "01" && peer.size() > 5 && peer.compare(peer.size() - 5, 5, remote) == 0 && owned.count(inode))
            counted.insert(inode);
    }
    return static_cast<int>(counted.size());
}

// A "VmRSS" or "VmHWM" figure of a process, in kB; 0 when it cannot be read.
long memoryKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The colon is part of the match, so a field whose name merely begins the same is not taken.
    // For "VmRSS:  51200 kB" atol() skips the blanks and stops at the unit, giving 51200.
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

Point closeButton(const Json::Value& tree) {
    for (const Json::Value* n : nodes(tree))
        if ((*n)["image"] == kCloseButtonPicture && (*n)["visible"].asBool()) return centreOf(*n);
    return {};
}

// -- The run ----------------------------------------------------------------------------------

class Run {
public:
    // The row is kept by reference and must outlive the run; the folder is copied.
    Run(const FaultRow& row, const std::string& dir) : row_(row), dir_(dir) {}

    FaultResult go(double faultSeconds, bool playPhase);

private:
    bool startEverything();
    std::string settingsFor(int port) const;
    // Requests so far: the service's log (admin calls left out), plus what the app sent
    // while nothing answered.
    int requestsNow();
    // Advances app time by up to `seconds`, ending early once `done` holds. False is taken by the
    // callers as the sim having stopped. True does not say that `done` was met, so they test the
    // condition again afterwards.
    bool step(double seconds, const std::function<bool()>& done);
    bool switchFaults(bool on);
    bool tap(const Point& p);
    bool waitForLiveView();
    std::size_t plays() const;
    void scanForEmptyTokens();
    // The fault from the start, then its recovery.
    bool faultFromStart(double faultSeconds);
    // The fault switched on in a list or for a play, once the main frame is up.
    bool faultInList(double faultSeconds);
    bool faultInPlay(double faultSeconds);
    void sample();

    const FaultRow& row_;
    std::string dir_;
    // The port written into the app's settings. It stays the same for the whole run, so a service
    // that comes up later has to take this very one.
    int port_ = 0;
    calltest::DemoServiceProcess service_;
    calltest::ReservedPort reserved_;  // the port of a service that is down, until it comes up
    DroppingListener dropping_;
    // Declared after the service and the listener, so it is destroyed before them.
    SimSession sim_;
    // Decides where requestsNow() counts: in the service's log once this is set, by other means
    // before.
    bool serviceUp_ = false;
    bool faultOn_ = false;  // the row's fault is switched on
    int offlineRequests_ = 0;  // requests the app made before anything answered
    // New requests per step of app time; entry i belongs to the time i * kStep.
    std::vector<int> perStep_;
    // The highest total seen so far, from which the next step's share is worked out.
    int lastTotal_ = 0;
    FaultResult result_;
};

std::string Run::settingsFor(int port) const { return startuptest::demoSettingsFor(port, dir_); }

bool Run::startEverything() {
    // Logs of an earlier run in this folder would be counted as requests and plays of this one.
    std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str());
    std::string error;
    if (row_.service == Service::Up) {
        const std::vector<std::string> none;
        // Rows that bring their fault in later start with a healthy service; switchFaults() then
        // turns the fault on over the admin address.
        if (!service_.start(dir_ + "/service.log", row_.when == When::FromStart ? row_.faults : none, error)) {
            result_.failure = "service: " + error;
            return false;
        }
        port_ = service_.port();
        serviceUp_ = true;
    } else {
        // The dropping port is bound where it is picked, so nothing can take it between.
        if (row_.service == Service::Dropping) port_ = dropping_.start(0) ? dropping_.port() : 0;
        else port_ = reserved_.port();
        // Both ways of getting a port give 0 when there was none.
        if (port_ <= 0) {
            result_.failure = "no free loopback port";
            return false;
        }
    }
    // The host log named here is the file that plays() reads back.
    if (!sim_.start({"--config", settingsFor(port_), "--device", simtest::sourceDir() + "/config/device.json", "--writable",
                     dir_ + "/writable", "--host-log", dir_ + "/host.jsonl"},
                    dir_, error)) {
        result_.failure = "sim: " + error;
        return false;
    }
    return true;
}

int Run::requestsNow() {
    if (!serviceUp_) {
        // Nothing logs requests while nothing answers: the dropping port counts its
        // connections; with nobody listening the app's own failure lines do.
        if (row_.service == Service::Dropping) return dropping_.connections();
        // The port is held but nobody listens on it, so each failure line in the app's output
        // stands for one request.
        const std::string out = sim_.output();
        return static_cast<int>(countOf(out, "onRequestFail:") + countOf(out, "onDownloadFileTaskFail"));
    }
    int logged = 0;
    for (const std::string& line : service_.logLines())
        if (line.find(" /admin/") == std::string::npos) ++logged;
    // Keeps the total running on when the service comes up: 12 requests made before that and 3
    // logged lines make 15, not a fresh start at 3.
    return offlineRequests_ + logged;
}

bool Run::step(double seconds, const std::function<bool()>& done) {
    return sim_.advance(seconds, kStep, [&] {
        const int total = requestsNow();
        // A total that comes out lower than before counts as no new requests, and lastTotal_ keeps
        // the higher value: totals of 4, 7, 6, 8 after a start at 0 are recorded as 4, 3, 0, 1.
        perStep_.push_back(std::max(total - lastTotal_, 0));
        lastTotal_ = std::max(total, lastTotal_);
        sample();
        // Without a condition the whole time is run.
        return done && done();
    });
}

void Run::sample() {
    // Connections matter only while the fault is on; a healthy app may open what it needs.
    if (faultOn_) result_.peakConnections = std::max(result_.peakConnections, clientConnections(sim_.pid(), port_));
    const long resident = memoryKb(sim_.pid(), "VmRSS");
    // The first sample that could be read becomes the starting point the growth is measured from.
    if (result_.memoryStartKb == 0) result_.memoryStartKb = resident;
    // VmHWM is the high mark the kernel keeps for the process, so a peak between two samples is
    // caught as well.
    result_.memoryPeakKb = std::max(result_.memoryPeakKb, memoryKb(sim_.pid(), "VmHWM"));
}

// Turns the row's fault on or off while the app runs. For a row whose service is not up, the
// missing service is the fault: turning it on needs nothing, and turning it off starts the
// service.
bool Run::switchFaults(bool on) {
    faultOn_ = on;
    if (row_.service != Service::Up) {
        if (on) return true;
        // The fault ends: the service comes up on the app's port.
        offlineRequests_ = requestsNow();
        // Both holders let go of the port before the service binds it. For the one this row does
        // not use, that changes nothing about port_.
        dropping_.stop();
        std::string error;
        reserved_.release();
        if (!service_.start(dir_ + "/service.log", {}, error, port_)) {
            result_.failure = "service: " + error;
            return false;
        }
        serviceUp_ = true;
        return true;
    }
    std::string query;
    for (const std::string& fault : row_.faults) {
        // A fault is switched off by sending its name with an empty value: "latency=3000" goes out
        // as "?latency=3000" to turn it on and as "?latency=" to turn it off. Further faults are
        // joined with "&".
        const std::string name = fault.substr(0, fault.find('='));
        query += (query.empty() ? "?" : "&") + (on ? fault : name + "=");
    }
    httplib::Client admin("127.0.0.1", port_);
    const httplib::Result answer = admin.Post(("/admin/fault" + query).c_str(), "", "text/plain");
    // No answer at all and any status but 200 both fail the phase, as the rest of it would be
    // measured under the wrong conditions.
    if (answer && answer->status == 200) return true;
    result_.failure = "the service did not switch its faults";
    return false;
}

bool Run::tap(const Point& p) {
    char line[64];
    std::snprintf(line, sizeof line, "tap %.1f %.1f", p.x, p.y);
    return sim_.run(line);
}

// Plays the app has asked the host for since the run began. Callers note the count before a tap
// and wait for it to grow, so earlier plays do not matter.
std::size_t Run::plays() const {
    std::size_t n = 0;
    for (const Json::Value& line : startuptest::readJsonLines(dir_ + "/host.jsonl"))
        if (line["method"] == "playVideo" && line["dir"] == "to-host") ++n;
    return n;
}

// Asks again after the wait because step() also returns true when the time ran out without a ball.
bool Run::waitForLiveView() {
    return step(kAnswerBound, [&] { return frontBall(sim_.tree()).valid(); }) && frontBall(sim_.tree()).valid();
}

void Run::scanForEmptyTokens() {
    for (const std::string& line : startuptest::readLines(dir_ + "/service.log")) {
        if (line.find(" /content/") == std::string::npos) continue;
        // The token is empty when the next parameter follows at once, or when a blank in the log
        // line ends the address there.
        if (line.find("access_token=&") != std::string::npos || line.find("access_token= ") != std::string::npos)
            result_.emptyTokenSent = true;
    }
}

bool Run::faultFromStart(double faultSeconds) {
    if (!step(faultSeconds, [&] {
            // Remembered once seen, even if the app leaves the main frame again before the phase
            // ends.
            if (sim_.sceneClass() == kMainFrame) result_.mainDuringFault = true;
            if (result_.visibleAt < 0 && sim_.sceneClass() == "SceneOpen" && labelShown(sim_.tree(), kRetryNotice))
                result_.visibleAt = sim_.appTime();
            // Never ends early: the request rate has to be seen over the whole fault phase.
            return false;
        })) {
        result_.failure = "the sim stopped during the fault";
        return false;
    }
    // Asked at the end of the phase, unlike visibleAt, which keeps the first sighting. A notice
    // that has come and gone sets only visibleAt.
    result_.retryNoticeShown = sim_.sceneClass() == "SceneOpen" && labelShown(sim_.tree(), kRetryNotice);
    if (!sim_.run("shot " + dir_ + "/fault.png")) return false;

    // Switched off while the app runs; a touch on a waiting splash tries at once.
    if (!switchFaults(false)) return false;
    // Without a notice there is nothing to touch, and the app has to recover by its own retries.
    if (result_.retryNoticeShown && !tap({320, 568})) return false;
    if (!step(kRecoveryBound, [&] { return sim_.sceneClass() == kMainFrame; })) {
        result_.failure = "the sim stopped while recovering";
        return false;
    }
    // Running out of time is a finding for the row and not a failed run, so it is read from the
    // scene here.
    result_.recovered = sim_.sceneClass() == kMainFrame;
    // What the app holds once it runs again as usual.
    if (!step(2, nullptr)) return false;
    result_.memoryEndKb = memoryKb(sim_.pid(), "VmRSS");
    return true;
}

bool Run::faultInList(double faultSeconds) {
    // The app first gets to its main frame with a healthy service, and a second more to settle,
    // before the fault is switched on.
    if (!step(kRecoveryBound, [&] { return sim_.sceneClass() == kMainFrame; }) || !step(1, nullptr)) return false;
    result_.mainDuringFault = sim_.sceneClass() == kMainFrame;
    if (!result_.mainDuringFault || !switchFaults(true)) return false;
    const Point ring = withPicture(sim_.tree(), kRingButtonPicture);
    // The station button is looked up in a new dump, 0.8 s after the ring was tapped, because that
    // tap is what brings it up.
    if (!ring.valid() || !tap(ring) || !step(0.8, nullptr)) return false;
    const Point station = withPicture(sim_.tree(), kStationIconPicture);
    if (!station.valid() || !tap(station)) return false;
    // The list's waiting time counts from the tap on the station, not from the start of the app.
    const double asked = sim_.appTime();
    if (!step(faultSeconds, [&] { return labelShown(sim_.tree(), kListMessage); })) return false;
    result_.listMessageShown = labelShown(sim_.tree(), kListMessage);
    if (result_.listMessageShown) result_.visibleAt = sim_.appTime() - asked;
    result_.memoryEndKb = memoryKb(sim_.pid(), "VmRSS");
    if (!sim_.run("shot " + dir_ + "/fault.png")) return false;

    // Switched off; a touch on the message asks again.
    if (!switchFaults(false)) return false;
    if (result_.listMessageShown && !tap({320, 568})) return false;
    if (!step(kAnswerBound, [&] { return !loadingBoxShown(sim_.tree()) && shows(sim_.tree(), "TableView"); }))
        return false;
    // The list is back only when its table is shown and the loading box has gone.
    result_.recovered = !loadingBoxShown(sim_.tree()) && shows(sim_.tree(), "TableView");
    return true;
}

bool Run::faultInPlay(double faultSeconds) {
    if (!step(kRecoveryBound, [&] { return sim_.sceneClass() == kMainFrame; })) return false;
    // Both are settled before the fault here, since the main frame is already up; how this row
    // recovers is told by playedAfter.
    result_.mainDuringFault = result_.recovered = sim_.sceneClass() == kMainFrame;
    if (!result_.recovered || !waitForLiveView()) return false;
    // A first tap may only take the live view's instruction away; then one play as usual.
    const std::size_t first = plays();
    // The second tap is made only if the first one started no play.
    for (int i = 0; i < 2 && plays() == first; ++i)
        if (!tap(frontBall(sim_.tree())) || !step(kAnswerBound, [&] { return plays() > first; })) return false;
    if (!switchFaults(true)) return false;
    // Counted anew, so that the healthy play just made is not taken for one under the fault.
    const std::size_t before = plays();
    const double tapped = sim_.appTime();
    if (!tap(frontBall(sim_.tree()))) return false;
    // The box stays while the request is held; the user gives up after a few seconds.
    if (!step(std::min(faultSeconds, 3.0), [&] { return plays() > before; })) return false;
    // The time of this look, up to 3 s after the tap, and not the moment the box appeared. With no
    // box it stays negative.
    if (loadingBoxShown(sim_.tree())) result_.visibleAt = sim_.appTime() - tapped;
    // One step lets the app act on the key before the tree is read.
    if (!sim_.run("key back") || !step(kStep, nullptr)) return false;
    result_.backClosedTheBox = !loadingBoxShown(sim_.tree());
    result_.leaveBoxAfterBack = shows(sim_.tree(), "PopUpBox");
    // Runs on after the user gave up: a play that starts late, from the abandoned request, is
    // still caught by the count below.
    if (!step(faultSeconds, nullptr)) return false;
    result_.playedUnderFault = plays() > before;
    result_.memoryEndKb = memoryKb(sim_.pid(), "VmRSS");
    if (!sim_.run("shot " + dir_ + "/fault.png")) return false;
    if (result_.leaveBoxAfterBack && !sim_.run("key back")) return false;
    if (!switchFaults(false)) return false;
    if (loadingBoxShown(sim_.tree()) && !step(kAnswerBound, [&] { return !loadingBoxShown(sim_.tree()); })) return false;
    const std::size_t after = plays();
    if (!tap(frontBall(sim_.tree()))) return false;
    // The result is not needed, as the count on the next line tells whether a play came.
    step(kAnswerBound, [&] { return plays() > after; });
    result_.playedAfter = plays() > after;
    return true;
}

FaultResult Run::go(double faultSeconds, bool playPhase) {
    // A row's own time wins over the caller's: 15 s for "never-answers" even when 40 is asked for.
    if (row_.faultSeconds > 0) faultSeconds = row_.faultSeconds;
    result_.faultSeconds = faultSeconds;
    if (!startEverything()) return result_;
    // Such rows begin with their fault in place, so connections are sampled from the first step.
    faultOn_ = row_.when == When::FromStart;

    const bool phased = row_.when == When::FromStart   ? faultFromStart(faultSeconds)
                        : row_.when == When::InList ? faultInList(faultSeconds)
                                                      : faultInPlay(faultSeconds);
    if (!phased) {
        if (result_.failure.empty()) result_.failure = "the fault phase did not run to its end";
        return result_;
    }

    // Only rows that start under the fault and got to the main frame have this second part: the
    // same fault again, now met by a play. The in-list and in-play phases have done their own.
    if (row_.when == When::FromStart && playPhase && row_.play != Play::None && result_.recovered) {
        if (!waitForLiveView()) {
            result_.failure = "no carousel after the start";
            return result_;
        }
        if (!switchFaults(true)) return result_;
        const std::size_t before = plays();
        if (!tap(frontBall(sim_.tree()))) return result_;
        // Either outcome ends the wait; which one it was is read afterwards.
        step(kAnswerBound, [&] { return labelShown(sim_.tree(), kPlayFailureTitle) || plays() > before; });
        result_.playFailedBox = labelShown(sim_.tree(), kPlayFailureTitle);
        result_.playedUnderFault = plays() > before;
        if (result_.playFailedBox && !sim_.run("shot " + dir_ + "/play-failure.png")) return result_;
        if (!switchFaults(false)) return result_;
        if (result_.playFailedBox) {
            // The failure box has to go first, or the next tap would not reach the ball beneath
            // it.
            const Point close = closeButton(sim_.tree());
            if (close.valid() && tap(close)) step(1, nullptr);
        }
        const std::size_t after = plays();
        if (!tap(frontBall(sim_.tree()))) return result_;
        step(kAnswerBound, [&] { return plays() > after; });
        result_.playedAfter = plays() > after;
    }
    // Two more steps take in requests that were logged late.
    step(2 * kStep, nullptr);
    if (sim_.finish() != 0) {
        result_.failure = "the sim did not end cleanly";
        return result_;
    }
    // Set only here. Every return before it leaves the flag false, and outcome() then prints the
    // failure text in place of the findings.
    result_.ran = true;

    // Every request, then the most in any window of 10 s.
    const int window = static_cast<int>(kWindow / kStep + 0.5);
    // A sliding sum over 100 steps: at i = 100 the share of step 0 is taken off again, leaving
    // steps 1 to 100.
    int sum = 0;
    for (std::size_t i = 0; i < perStep_.size(); ++i) {
        result_.requests += perStep_[i];
        sum += perStep_[i];
        if (i >= static_cast<std::size_t>(window)) sum -= perStep_[i - window];
        result_.peakPer10s = std::max(result_.peakPer10s, sum);
        if (perStep_[i] > 0) {
            char entry[32];
            // Steps without requests are left out; 4 requests in step 123 appear as "12.3:4".
            std::snprintf(entry, sizeof entry, "%s%.1f:%d", result_.timeline.empty() ? "" : " ",
                          static_cast<double>(i) * kStep, perStep_[i]);
            result_.timeline += entry;
        }
    }
    scanForEmptyTokens();
    return result_;
}

}  // namespace

// The table is built on first use and lives until the program ends, so references and pointers to
// its rows stay good. Rows that name no phase or time of their own take the defaults of FaultRow.
const std::vector<FaultRow>& faultRows() {
    static const std::vector<FaultRow> rows = {
        {"service-down-then-up", Service::Down, {}, FaultRow::Stays, Play::None},
        {"unreachable-address", Service::Dropping, {}, FaultRow::Stays, Play::None},
        {"every-call-500", Service::Up, {"http500=all"}, FaultRow::Stays, Play::Fails},
        {"malformed-all", Service::Up, {"malformed=all"}, FaultRow::Stays, Play::Fails},
        {"malformed-guide", Service::Up, {"malformed=queryepg"}, FaultRow::Stays, Play::Plays},
        {"malformed-token", Service::Up, {"malformed=getaccesstoken"}, FaultRow::Stays, Play::Plays},
        {"token-expiry-3", Service::Up, {"token-expiry=3"}, FaultRow::Completes, Play::Plays},
        {"token-expiry-1", Service::Up, {"token-expiry=1"}, FaultRow::Either, Play::Fails},
        {"failure-rate-50", Service::Up, {"failure-rate=0.5"}, FaultRow::Either, Play::None},
        {"latency-3s", Service::Up, {"latency=3000"}, FaultRow::Completes, Play::Plays},
        // A service that takes requests and then goes silent, or all but: the app waits in
        // real time there, so these rows run a shorter fault phase.
        {"never-answers", Service::Up, {"stall=all"}, FaultRow::Stays, Play::None, When::FromStart, 15},
        {"headers-then-stall", Service::Up, {"stall-body=all"}, FaultRow::Stays, Play::None, When::FromStart, 15},
        {"byte-a-second", Service::Up, {"drip=all"}, FaultRow::Stays, Play::None, When::FromStart, 15},
        {"silent-in-list", Service::Up, {"stall=all"}, FaultRow::Completes, Play::None, When::InList, 25},
        {"silent-in-play", Service::Up, {"stall=all"}, FaultRow::Completes, Play::None, When::InPlay, 3},
        {"answer-100mb", Service::Up, {"huge=channel/list"}, FaultRow::Stays, Play::None, When::FromStart, 15},
    };
    return rows;
}

// Null for a name that is not in the table; the row belongs to the table, not to the caller.
const FaultRow* faultRow(const std::string& name) {
    for (const FaultRow& row : faultRows())
        if (name == row.name) return &row;
    return nullptr;
}

// One phrase per finding, with the bad ones in capitals so that they stand out in the matrix.
// Whether a play worked afterwards is mentioned only if a failure box or a play under the fault
// was seen.
std::string FaultResult::outcome() const {
    if (!ran) return "did not run: " + failure;
    std::string out = mainDuringFault ? "main frame under the fault" : retryNoticeShown ? "retry notice" : "splash";
    if (listMessageShown) out += ", list message";
    if (backClosedTheBox) out += ", back closed the box";
    if (leaveBoxAfterBack) out += ", LEAVE BOX after back";
    out += recovered ? ", recovered" : ", NOT recovered";
    if (playFailedBox) out += ", play-failure box";
    if (playedUnderFault) out += ", played under the fault";
    if (playFailedBox || playedUnderFault) out += playedAfter ? ", played after" : ", NOT played after";
    if (emptyTokenSent) out += ", EMPTY TOKEN SENT";
    return out;
}

FaultResult runFaultRow(const FaultRow& row, const std::string& dir, double faultSeconds, bool playPhase) {
    // The Run is a temporary: app, service and listener are gone by the time the caller has the
    // result.
    return Run(row, dir).go(faultSeconds, playPhase);
}

std::string matrixLine(const FaultRow& row, const FaultResult& result) {
    char line[768];
    char shown[32] = "never";
    // A negative time means the state was never seen, and the text stays "never".
    if (result.visibleAt >= 0) std::snprintf(shown, sizeof shown, "%.1f s", result.visibleAt);
    // Memory is turned from kB into whole MB, rounded down: 150000 kB prints as 146. A line too
    // long for the buffer is cut at its end, within the outcome.
    std::snprintf(line, sizeof line,
                  "FAULT-MATRIX | %-22s | %5d requests | peak %4d / 10 s | %2d connections | shown after %s | "
                  "memory %ld -> peak %ld -> %ld MB | %s",
                  row.name, result.requests, result.peakPer10s, result.peakConnections, shown,
                  result.memoryStartKb / 1024, result.memoryPeakKb / 1024, result.memoryEndKb / 1024,
                  result.outcome().c_str());
    return line;
}

}  // namespace faulttest
