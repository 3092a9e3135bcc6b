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

    // Listens on 127.0.0.1:`port`; false when the port cannot be had.
    bool start(int port);
    void stop();
    int connections() const { return connections_.load(); }

private:
    void run();

    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace faulttest
