/*
 * Accepts loopback connections on a thread of its own and resets each one unanswered, counting
 * them on the way. start() has the socket bound, listening and its port read back before the
 * thread exists, so run() finds everything ready. stop() raises a flag that run() looks at between
 * polls, and joins the thread before the descriptor goes.
 */
#include "integration/faults/DroppingListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace faulttest {

namespace {
// How long the thread waits for a connection before it looks at the stop flag.
constexpr int kPollMs = 20;
}  // namespace

DroppingListener::~DroppingListener() { stop(); }

bool DroppingListener::start(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // Read back from the socket, since for port 0 the number is known only after bind().
    port_ = ntohs(address.sin_port);
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void DroppingListener::stop() {
    stopping_ = true;
    // The join comes before the close: run() still polls fd_ until it has seen the flag.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void DroppingListener::run() {
    while (!stopping_) {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0) continue;
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
        // A reset rather than an orderly close: the request is never read.
        linger hard{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(client);
    }
}

}  // namespace faulttest
