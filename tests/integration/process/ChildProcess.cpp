/*
 * Runs programs for the tests, each in a process group of its own, so that whatever a program
 * starts can be ended with it. start() forks and learns through a pipe whether the exec worked;
 * running() collects the exit status without blocking and hands it to reap(), which records it and
 * kills the rest of the group. waitFor() and stop() are built on running(), so an ended child is
 * collected once and pid_ is not waited for again. runCommand() adds a pipe for the output and a
 * time limit, and runShell() passes a command line through it.
 */
#include "integration/process/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace testproc {

namespace {

constexpr std::chrono::milliseconds kPollPause{5};

// Entries named in extra replace inherited ones. The "=" belongs to the comparison: an extra PATH
// drops "PATH=/bin" but keeps "PATHS=x".
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : extra) replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced) out.push_back(entry);
    }
    for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
    return out;
}

// The result points into texts, which must outlive it unchanged. exec needs the closing null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

// A destructor cannot return the message, so a child that had to be killed is reported as a test
// failure.
ChildProcess::~ChildProcess() {
    const std::string message = stop();
    if (!message.empty()) ADD_FAILURE() << message;
}

bool ChildProcess::start(const std::vector<std::string>& argv, const SpawnOptions& options, std::string& error) {
    if (pid_ > 0) {
        const std::string message = stop();
        if (!message.empty()) ADD_FAILURE() << message;
    }
    if (argv.empty()) {
        error = "nothing to start";
        return false;
    }
    // Built before the fork: in a program with threads the child may call only async-signal-safe
    // functions until exec, and allocating memory is not one.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(options.env);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        error = "cannot fork";
        return false;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        // A test that dies takes its children with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; the changed
        // parent id reveals this.
        if (::getppid() != parent) ::_exit(127);
        if (options.in >= 0) ::dup2(options.in, STDIN_FILENO);
        if (options.out >= 0) ::dup2(options.out, STDOUT_FILENO);
        if (options.err >= 0) ::dup2(options.err, STDERR_FILENO);
        for (const auto& [from, to] : options.fds) ::dup2(from, to);
        ::execvpe(argp[0], argp.data(), envp.data());
        // Kept at once, since write may change errno.
        const int failure = errno;
        (void)!::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    // Also set here, so that a stop right after the start reaches the whole group.
    ::setpgid(pid, pid);
    int failure = 0;
    ssize_t n;
    // Blocks until the exec is decided: a successful one closes the last write end and read gives
    // 0, a failed one delivers the errno value.
    while ((n = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    // Set before the failure branch, because waitFor() there needs them to collect the child.
    pid_ = pid;
    name_ = argv[0];
    ended_ = false;
    status_ = 0;
    if (n == static_cast<ssize_t>(sizeof failure)) {
        waitFor(kStopGrace);
        error = "cannot start " + argv[0] + ": " + std::strerror(failure);
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::reap(int status) {
    ended_ = true;
    status_ = status;
    // The group may hold programs the child started: they go with it.
    ::kill(-pid_, SIGKILL);
}

bool ChildProcess::running() {
    // Once the status is collected the pid may be reused, so waitpid is not called again.
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) reap(status);
    return !ended_;
}

bool ChildProcess::waitFor(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollPause);
    }
    return true;
}

std::string ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0 || !running()) return "";
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    if (waitFor(grace)) return "";
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this wait has no limit; it repeats only when a signal
    // interrupts it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reap(status);
    return name_ + " (pid " + std::to_string(pid_) + ") did not end within " + std::to_string(grace.count()) +
           " ms of SIGTERM and was killed";
}

int ChildProcess::exitCode() const {
    return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string ChildProcess::describe() const {
    if (!ended_) return "running";
    if (WIFEXITED(status_)) return "exit status " + std::to_string(WEXITSTATUS(status_));
    if (WIFSIGNALED(status_)) return "killed by signal " + std::to_string(WTERMSIG(status_));
    return "ended";
}

CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
    CommandResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.message = "cannot make a pipe";
        return result;
    }
    ChildProcess child;
    SpawnOptions options;
    options.out = out[1];
    options.err = out[1];
    std::string error;
    // The write end is closed right after the start, whether it worked or not. While this process
    // held it open, the reading loop would never see the end of the output.
    const bool started = child.start(argv, options, error);
    ::close(out[1]);
    if (!started) {
        ::close(out[0]);
        result.message = error;
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // Waits at most a second at a time, so 2500 ms left gives waits of about 1000, 1000 and
        // 500. Between them running() can notice a command that ended while a program it started
        // still holds the pipe.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0) {
            // A child that has ended takes its group along, which closes the pipe.
            child.running();
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // every writer has closed: the command has ended
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (result.timedOut) {
        const std::string stopped = child.stop();
        result.message = argv[0] + " was still running after " + std::to_string(limit.count()) + " ms" +
                         (stopped.empty() ? " and was stopped" : "; " + stopped);
        return result;
    }
    // The output is closed; the command may still be ending.
    if (!child.waitFor(kStopGrace)) {
        result.message = child.stop();
        if (result.message.empty()) result.message = argv[0] + " closed its output but did not end";
        return result;
    }
    // A command killed by a signal has no exit status: exitCode() gives -1, and the message then
    // names the signal.
    result.status = child.exitCode();
    if (result.status < 0) result.message = argv[0] + " ended by " + child.describe();
    return result;
}

CommandResult runShell(const std::string& command, std::chrono::milliseconds limit) {
    return runCommand({"/bin/sh", "-c", command}, limit);
}

}  // namespace testproc
