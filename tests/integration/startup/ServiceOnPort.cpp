/*
 * Starts the demo service on a given port and treats its first output line as the sign that it is
 * ready. The child's standard output is a pipe whose read end the object keeps, together with the
 * process id, until stop. A start that fails after the fork goes through the same stop as a normal
 * end, so no child or descriptor is left. The port usually comes from freeLoopbackPort, which
 * picks one but does not reserve it.
 */
#include "integration/startup/ServiceOnPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace startuptest {

namespace {

// Watchdogs, not timings.
constexpr int kStartWaitMs = 30000;
// Polls of 5 ms each, so the service has about 10 seconds to end before it is killed.
constexpr int kStopPolls = 2000;

}  // namespace

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port at bind; getsockname then tells which one. Closing
    // the socket frees the port again, so another process could take it before the service does.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

ServiceOnPort::~ServiceOnPort() { stop(); }

// Call this with no child running, because pid_ and output_ are overwritten.
bool ServiceOnPort::start(int port, const std::string& logFile, std::string& error) {
    std::vector<std::string> args = {VEXO_DEMO_SERVICE_BIN, "--port", std::to_string(port), "--log", logFile};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until execv. Both are
    // built before the fork, which leaves the child only system calls to make.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    // Close-on-exec: a process started later must not hold this pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        error = "cannot fork";
        return false;
    }
    // dup2 leaves standard output open across exec although the pipe is close-on-exec. If execv
    // fails, _exit skips the parent's exit handlers, and the closed pipe ends the wait below.
    if (pid_ == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // Stays open after the first line, since a service that prints to a pipe without a reader
    // would get SIGPIPE.
    output_ = fds[0];

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    // The first line may arrive in pieces. The deadline is fixed once, so slow pieces cannot
    // stretch the wait.
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{output_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char c[256];
        const ssize_t n = ::read(output_, c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<std::size_t>(n));
    }
    if (line.rfind("listening on " + std::to_string(port), 0) == 0) return true;
    error = "the service did not start on port " + std::to_string(port) + ": \"" + line + "\"";
    stop();
    return false;
}

// Can be called repeatedly: each part runs only while its field is set, and resetting pid_ keeps a
// later call from signalling an unrelated process that got the same id.
void ServiceOnPort::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < kStopPolls && done == 0; ++i) {
            // Gives 0 while the child still runs. Any other result ends the loop, so the kill
            // below is only for a child that outlasted the polls.
            done = ::waitpid(pid_, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (done == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
}

}  // namespace startuptest
