#pragma once
// vexo-demo-service on a port chosen before it starts, for a test whose app is already
// pointed at that port while nothing listens there yet. Stopped when the object goes.

#include <sys/types.h>

#include <string>

namespace startuptest {

// A loopback port that was free a moment ago (0 when none could be had).
int freeLoopbackPort();

class ServiceOnPort {
public:
    ServiceOnPort() = default;
    ~ServiceOnPort();
    ServiceOnPort(const ServiceOnPort&) = delete;
    ServiceOnPort& operator=(const ServiceOnPort&) = delete;

    // True once the service says it listens on `port`; `error` says why not.
    bool start(int port, const std::string& logFile, std::string& error);
    void stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace startuptest
