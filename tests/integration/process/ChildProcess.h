#pragma once
// A process started by a test, and stopped for sure: SIGTERM, a bounded wait, then SIGKILL.
// A child that has to be killed fails the test with a message naming it, so a program that
// ignores the request to stop shows up as a failure instead of a hung test.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testproc {

// Watchdogs, not timings: a healthy program ends within milliseconds of SIGTERM.
constexpr std::chrono::milliseconds kStopGrace{10000};
constexpr std::chrono::seconds kCommandLimit{300};

struct SpawnOptions {
    // Descriptors given to the child as its standard input, output and error; -1 keeps the
    // test's own.
    int in = -1;
    int out = -1;
    int err = -1;
    // (the test's descriptor, the number the child sees it as), for a program that reports
    // on a descriptor of its own.
    std::vector<std::pair<int, int>> fds;
    // Variables set in the child's environment.
    std::vector<std::pair<std::string, std::string>> env;
};

class ChildProcess {
public:
    ChildProcess() = default;
    // Stops a child that still runs; failing the test when it had to be killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (looked up on PATH when it has no slash) in a process group of its
    // own, so that whatever it starts is stopped with it. False with the reason when the
    // program cannot be started.
    bool start(const std::vector<std::string>& argv, const SpawnOptions& options, std::string& error);
    bool start(const std::vector<std::string>& argv, std::string& error) { return start(argv, {}, error); }

    pid_t pid() const { return pid_; }
    bool running();
    // Waits up to `limit` for the child to end by itself; true once it has, and its
    // status is then at hand.
    bool waitFor(std::chrono::milliseconds limit);
    // Ends the child: SIGTERM to its group, up to `grace` to end, then SIGKILL. "" when it
    // had ended or ended within the grace, else a message that it had to be killed.
    std::string stop(std::chrono::milliseconds grace = kStopGrace);

    // The exit code of a child that ended normally, -1 when it was killed by a signal
    // or has not ended.
    int exitCode() const;
    // How it ended, for a message: "exit status N", "killed by signal N" or "running".
    std::string describe() const;

private:
    void reap(int status);

    pid_t pid_ = -1;
    std::string name_;
    bool ended_ = false;
    int status_ = 0;
};

struct CommandResult {
    int status = -1;     // the exit code, -1 when it did not end by itself
    std::string output;  // standard output and error together
    bool timedOut = false;
    std::string message;  // why it failed to run or had to be stopped, "" otherwise
};

// Runs argv for at most `limit`, collecting its output; a command still running then is
// stopped (SIGTERM, then SIGKILL) and reported as timed out.
CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds limit = kCommandLimit);
// The same for a shell command line.
CommandResult runShell(const std::string& command, std::chrono::milliseconds limit = kCommandLimit);

}  // namespace testproc
