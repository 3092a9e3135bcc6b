#pragma once
// A loopback port that takes every connection and drops it at once, before any answer: an
// address that cannot be reached as far as the app can tell. It counts the connections.
// Its thread ends by itself when the object goes.

#include <atomic>
#include <thread>

namespace faulttest {

class DroppingListener {
public:
    DroppingListener() = default;
    ~DroppingListener();
    DroppingListener(const DroppingListener&) = delete;
    DroppingListener& operator=(const DroppingListener&) = delete;

    // Listens on 127.0.0.1:`port`, or on a free port the system picks for 0 (which even
    // a machine whose ports all wait out closed connections still has); false when the
    // port cannot be had.
    bool start(int port);
    // The port listened on.
    int port() const { return port_; }
    void stop();
    int connections() const { return connections_.load(); }

private:
    void run();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace faulttest
