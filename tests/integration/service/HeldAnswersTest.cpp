// vexo-demo-service under clients that stall and with the faults that hold answers back:
// it keeps answering everybody else, drops a half-sent request by itself, and each hold
// looks from the client's side the way its name says. A stopped service ends at once,
// however many answers it holds.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "integration/service/ServiceProcess.h"

using namespace servicetest;

namespace {

// More than the workers a default server has on most machines.
constexpr int kStalledClients = 24;
// Watchdogs for the loops below, far above what a healthy service needs.
constexpr int kWatchdogMs = 30000;

class Socket {
public:
    explicit Socket(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close();
    }
    ~Socket() { close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool ok() const { return fd_ >= 0; }
    bool send(const std::string& text) { return ok() && ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) > 0; }
    // Waits up to `ms` for bytes or the end; what came ("" on nothing), `ended` when the
    // peer closed.
    std::string read(int ms, bool& ended) {
        ended = false;
        std::string out;
        pollfd waiting{fd_, POLLIN, 0};
        if (!ok() || ::poll(&waiting, 1, ms) <= 0) return out;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) ended = true;
        else out.assign(buffer, static_cast<std::size_t>(n));
        return out;
    }
    // Still open from the server's side: nothing to read without blocking, and no end.
    bool heldOpen() {
        pollfd waiting{fd_, POLLIN, 0};
        return ok() && ::poll(&waiting, 1, 0) == 0;
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

const std::string kHalfRequest = "GET /content/application/getaccesstoken HTTP/1.1\r\nHost: 127.0.0.1\r\n";
const std::string kConfigRequest = "GET /config/type.conf HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

}  // namespace

TEST(HeldAnswers, StalledClientsNeitherHoldUpOthersNorStayForever) {
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({}, error)) << error;
    std::vector<std::unique_ptr<Socket>> stalled;
    for (int i = 0; i < kStalledClients; ++i) {
        stalled.push_back(std::make_unique<Socket>(service.port()));
        ASSERT_TRUE(stalled.back()->send(kHalfRequest));
    }
    // Answered while every stalled client is still held.
    const std::unique_ptr<httplib::Client> client = service.client();
    const Answer answer = get(*client, "/config/type.conf");
    EXPECT_EQ(answer.status, 200);
    int held = 0;
    for (auto& s : stalled) held += s->heldOpen() ? 1 : 0;
    EXPECT_EQ(held, kStalledClients) << "the answer waited for stalled clients to be dropped";
    // And the service lets a stalled client go by itself.
    bool ended = false;
    for (int waited = 0; !ended && waited < kWatchdogMs; waited += 100) stalled[0]->read(100, ended);
    EXPECT_TRUE(ended);
}

TEST(HeldAnswers, EachHoldLooksAsItsNameSays) {
    struct Case {
        const char* fault;
        bool headers;      // the status line comes
        bool someBody;     // and body bytes after it, within the reads below
    };
    const Case cases[] = {
        {"stall=type.conf", false, false},
        {"stall-body=type.conf", true, false},
        {"drip=type.conf", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServiceProcess service;
        std::string error;
        ASSERT_TRUE(service.start({"--fault", c.fault}, error)) << error;
        Socket s(service.port());
        ASSERT_TRUE(s.send(kConfigRequest));
        std::string got;
        bool ended = false;
        // Three seconds of reads: a drip shows a byte or two beyond its headers by then.
        for (int i = 0; i < 30 && !ended; ++i) got += s.read(100, ended);
        EXPECT_FALSE(ended);
        const std::size_t headerEnd = got.find("\r\n\r\n");
        EXPECT_EQ(got.rfind("HTTP/1.1 200", 0) == 0, c.headers) << got;
        EXPECT_EQ(headerEnd != std::string::npos && got.size() > headerEnd + 4, c.someBody) << got;
        // Stops at once while it holds the answer: the helper fails a service it had to kill.
        service.stop();
    }
}

TEST(HeldAnswers, AHugeAnswerIsBlankSpaceAndThenTheAnswer) {
    ServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start({"--fault", "huge=type.conf"}, error)) << error;
    httplib::Client client("127.0.0.1", service.port());
    std::size_t blanks = 0;
    std::string rest;
    const auto result = client.Get("/config/type.conf", [&](const char* data, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) {
            if (rest.empty() && data[i] == ' ') ++blanks;
            else rest += data[i];
        }
        return true;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(blanks, 100u << 20);
    ASSERT_EQ(post(*service.client(), "/admin/fault?huge=", "").status, 200);
    const Answer plain = get(*service.client(), "/config/type.conf");
    ASSERT_EQ(plain.status, 200);
    EXPECT_EQ(rest.size(), plain.body.size());
    EXPECT_TRUE(rest == plain.body) << rest.substr(0, 200);
}
