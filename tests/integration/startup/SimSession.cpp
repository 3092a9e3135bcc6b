#include "integration/startup/SimSession.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <json/reader.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "Classes/net/FUtils.h"
#include "integration/sim/SimSupport.h"

namespace startuptest {

namespace {

// Watchdogs, not timings: a healthy sim runs a step in milliseconds.
constexpr auto kStepWatchdog = std::chrono::seconds(60);
constexpr auto kExitWatchdog = std::chrono::seconds(30);
constexpr auto kPollPause = std::chrono::milliseconds(2);

// A whole tree dump, or null while the file is missing or still being written.
Json::Value completeTree(const std::string& path) {
    // readText gives "" for a missing file, and a half-written dump does not parse as JSON, so
    // both count as not ready and run asks again.
    const std::string text = readText(path);
    Json::Value out;
    if (text.empty() || !FUtils::JSON::parseText(text, out) || !out.isObject() ||
        !out.isMember("scene"))
        return Json::Value();
    return out;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the rest is sent in further rounds. A sim that
        // has died shows up here as a failed write.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "L/tag: message", a line of the app's log.
bool isLogLine(const std::string& line) {
    const std::size_t colon = line.find(": ");
    return line.size() > 2 && line[1] == '/' && std::strchr("VDIWEF", line[0]) && colon != std::string::npos &&
           colon > 2;
}

}  // namespace

SimSession::~SimSession() { finish(); }

bool SimSession::start(const std::vector<std::string>& args, const std::string& dir, std::string& error) {
    dir_ = dir;
    // A sim that dies must make a write fail, not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> all = {VEXO_SIM_BIN, "--script", "-"};
    all.insert(all.end(), args.begin(), args.end());
    // The app's own log in a file beside the output, where output() finds it.
    if (std::find(args.begin(), args.end(), "--app-log") == args.end()) {
        all.push_back("--app-log");
        all.push_back(dir + "/app.log");
    }
    const std::string outPath = dir + "/sim.out";

    int fds[2];
    // Close-on-exec: a process started later must not hold this pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    testproc::SpawnOptions options;
    options.in = fds[0];
    options.out = out;
    options.err = out;
    const bool started = child_.start(all, options, error);
    ::close(fds[0]);
    if (out >= 0) ::close(out);
    if (!started) {
        ::close(fds[1]);
        return false;
    }
    script_ = fds[1];
    return true;
}

bool SimSession::run(const std::string& commands) {
    if (script_ < 0) return false;
    // A new name for each call, so the dump of an earlier step cannot be taken for this one.
    const std::string sync = dir_ + "/sync-" + std::to_string(++syncCount_) + ".json";
    // The newline in front ends the last command when the caller left it open; otherwise tree
    // would become part of it.
    if (!writeAll(script_, commands + "\ntree " + sync + "\n")) return false;
    const auto deadline = std::chrono::steady_clock::now() + kStepWatchdog;
    while (std::chrono::steady_clock::now() < deadline) {
        Json::Value tree = completeTree(sync);
        if (!tree.isNull()) {
            // Replaced only on success: after a failed run, tree_ still shows the step before.
            tree_ = std::move(tree);
            ::unlink(sync.c_str());
            return true;
        }
        // A sim that has ended will write no dump, so there is no point in waiting for the
        // watchdog.
        if (!child_.running()) return false;
        std::this_thread::sleep_for(kPollPause);
    }
    return false;
}

bool SimSession::advance(double seconds, double step, const std::function<bool()>& observe) {
    // Half a step of slack absorbs rounding. Ten steps of 0.1 add up to slightly less than 1, and
    // without the slack an eleventh would follow. The step must be positive or the loop does not
    // end.
    const double end = appTime_ + seconds - step / 2;
    while (appTime_ < end) {
        char line[64];
        std::snprintf(line, sizeof line, "wait %.4f", step);
        if (!run(line)) return false;
        appTime_ += step;
        // Called after each step, when tree_ is fresh. Stopping early also returns true, so the
        // caller has to note for itself what it saw.
        if (observe && observe()) return true;
    }
    return true;
}

std::string SimSession::sceneClass() const {
    // Before the first successful run tree_ is null, and so is its scene, which gives "".
    const Json::Value& scene = tree_["scene"];
    return scene.isString() ? scene.asString() : "";
}

std::string SimSession::output() const {
    // The terminal's lines without the log lines it repeats, then the whole app log with
    // its folded repeats written out again, so that lines can be counted.
    std::string out;
    std::istringstream terminal(readText(dir_ + "/sim.out"));
    for (std::string line; std::getline(terminal, line);)
        if (!isLogLine(line)) out += line + "\n";
    std::istringstream log(readText(dir_ + "/app.log"));
    std::string last;
    for (std::string line; std::getline(log, line);) {
        int times = 0;
        if (std::sscanf(line.c_str(), "(the line above %d more time", &times) == 1) {
            for (int i = 0; i < times; ++i) out += last + "\n";
            continue;
        }
        out += line + "\n";
        last = line;
    }
    return out;
}

int SimSession::finish() {
    // Closing comes first: while the pipe is open the sim waits for more script, and the wait
    // below would run into its watchdog.
    if (script_ >= 0) {
        ::close(script_);
        script_ = -1;
    }
    if (child_.pid() <= 0) return -1;
    // The end of the script ends the sim; one that stays is stopped, and fails the test.
    if (!child_.waitFor(kExitWatchdog)) {
        const std::string message = child_.stop();
        ADD_FAILURE() << "vexo-sim did not end at the end of its script" << (message.empty() ? "" : ": " + message);
        return -1;
    }
    return child_.exitCode();
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Json::Value parseJson(const std::string& text) {
    Json::Value out;
    // A failed parse may have filled out in part, so a fresh null is returned instead.
    if (!FUtils::JSON::parseText(text, out)) return Json::Value();
    return out;
}

std::string demoSettingsFor(int port, const std::string& dir) {
    std::string text = readText(simtest::sourceDir() + "/config/demo.json");
    const std::string from = "127.0.0.1:8750";
    const std::string to = "127.0.0.1:" + std::to_string(port);
    // The search goes on behind the inserted text. With port 8750 the new text equals the old, and
    // searching from the same place would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    const std::string path = dir + "/settings.json";
    std::ofstream(path) << text;
    return path;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<Json::Value> readJsonLines(const std::string& path) {
    std::vector<Json::Value> out;
    for (const std::string& line : readLines(path)) {
        Json::Value value;
        // Lines that do not parse are skipped, such as a last line still being written, so the
        // result can be shorter than the file.
        if (FUtils::JSON::parseText(line, value)) out.push_back(value);
    }
    return out;
}

}  // namespace startuptest
