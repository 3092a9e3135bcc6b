#pragma once
// vexo-sim driven line by line: the script comes through a pipe, so the test decides each
// next command after looking at what the app, the host log and the service have done.
// App time only moves while the test sends waits, so every observation has a known app
// time, whatever the machine's speed.

#include <json/value.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "integration/process/ChildProcess.h"

namespace startuptest {

class SimSession {
public:
    SimSession() = default;
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Starts vexo-sim reading its script from the pipe, with `args` after the binary;
    // its output goes to `dir`/sim.out, the app's log to `dir`/app.log and its tree dumps
    // into `dir`.
    bool start(const std::vector<std::string>& args, const std::string& dir, std::string& error);

    // Sends the script lines `commands`, then waits until the sim has run them; the tree
    // of the running scene is then at hand. False when the sim failed or stopped.
    bool run(const std::string& commands);
    // `seconds` of app time in steps of `step`; `observe` (may be empty) runs after each
    // step and may end the run early by returning true. False when the sim failed.
    bool advance(double seconds, double step, const std::function<bool()>& observe);

    // The sim's process id, 0 before start.
    pid_t pid() const { return child_.pid(); }
    // App time sent so far through advance().
    double appTime() const { return appTime_; }
    const Json::Value& tree() const { return tree_; }
    // The class of the running scene's layer in the last tree.
    std::string sceneClass() const;
    // Everything the app printed so far: the terminal's output, then the app's own log.
    std::string output() const;

    // Ends the script; the sim's exit status (-1 when it had to be stopped).
    int finish();

private:
    testproc::ChildProcess child_;
    int script_ = -1;  // the write end of the sim's standard input
    std::string dir_;
    int syncCount_ = 0;
    double appTime_ = 0;
    Json::Value tree_;
};

// The whole file, "" when it cannot be read.
std::string readText(const std::string& path);
// The JSON value of a text, null when it is not JSON.
Json::Value parseJson(const std::string& text);
// The demo settings pointed at a demo service on `port`, written as settings.json in `dir`;
// the file's path.
std::string demoSettingsFor(int port, const std::string& dir);

// Lines of a text file, none when it cannot be read.
std::vector<std::string> readLines(const std::string& path);
// One JSON object per line.
std::vector<Json::Value> readJsonLines(const std::string& path);

}  // namespace startuptest
