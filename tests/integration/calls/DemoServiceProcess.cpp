#include "integration/calls/DemoServiceProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace calltest {

namespace {

// A watchdog, not a timing: a healthy service answers in milliseconds.
constexpr int kStartWaitMs = 30000;
constexpr int kLogPolls = 2000;

}  // namespace

DemoServiceProcess::~DemoServiceProcess() { stop(); }

ReservedPort::ReservedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // Ports still waiting out closed connections count as free, as they do for the
    // service, which binds with the same option: a busy machine has plenty of those.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
    else
        release();
}

ReservedPort::~ReservedPort() { release(); }

void ReservedPort::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool DemoServiceProcess::start(const std::string& logFile, const std::vector<std::string>& faults,
                               std::string& error, int port, const std::string& catalog) {
    logFile_ = logFile;
    std::vector<std::string> args = {VEXO_DEMO_SERVICE_BIN, "--port", std::to_string(port), "--log", logFile};
    if (!catalog.empty()) {
        args.push_back("--catalog");
        args.push_back(catalog);
    }
    for (const std::string& fault : faults) {
        args.push_back("--fault");
        args.push_back(fault);
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    testproc::SpawnOptions options;
    options.out = pipeFds[1];
    // The parent's write end is closed right after this, whether or not the spawn worked. While it
    // stayed open, the read() below would see no end of file when the service dies early.
    const bool started = child_.start(args, options, error);
    ::close(pipeFds[1]);
    if (!started) {
        ::close(pipeFds[0]);
        return false;
    }
    output_ = pipeFds[0];

    // The first line is "listening on PORT".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    // The line may arrive in pieces, so reads are joined until a newline is seen. The time left is
    // worked out anew each round, which bounds the whole wait and not just one poll.
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{output_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char c[256];
        const ssize_t n = ::read(output_, c, sizeof(c));
        if (n <= 0) break;
        line.append(c, static_cast<std::size_t>(n));
    }
    const std::string prefix = "listening on ";
    // atoi gives 0 for text that is not a number, which then counts as a failed start.
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ > 0) return true;
    error = "the service did not say where it listens: \"" + line + "\"";
    stop();
    return false;
}

void DemoServiceProcess::stop() {
    // A service that ignores the request to stop is stopped for good, and fails the test.
    const std::string message = child_.stop();
    if (!message.empty()) ADD_FAILURE() << message;
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
}

// The path is appended as it is, so it must bring its own leading slash.
std::string DemoServiceProcess::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Each poll reads the whole file again. After 2000 polls 5 ms apart, some 10 s, the shorter list
// is returned without an error, so a caller that needs `atLeast` lines checks the size. With 0 the
// first read is returned, even an empty one.
std::vector<std::string> DemoServiceProcess::logLines(std::size_t atLeast) const {
    std::vector<std::string> lines;
    for (int i = 0; i < kLogPolls; ++i) {
        lines.clear();
        std::ifstream in(logFile_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() >= atLeast) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return lines;
}

}  // namespace calltest
