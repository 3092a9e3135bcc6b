#pragma once
// Runs build/vexo-demo-service as a child process on a free loopback port.

#include <httplib.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "integration/process/ChildProcess.h"

namespace servicetest {

class ServiceProcess {
public:
    ServiceProcess() = default;
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Starts the service with "--port 0" and `args`, and reads the port from its first
    // line; false (with the reason) when it does not report one in time.
    bool start(const std::vector<std::string>& args, std::string& error);
    // Ends the child (SIGTERM, then SIGKILL) and reaps it; a child that had to be killed
    // fails the test.
    void stop();

    int port() const { return port_; }
    std::unique_ptr<httplib::Client> client() const;

    static std::string binary();

private:
    testproc::ChildProcess child_;
    int port_ = 0;
};

// The body of a GET, or "" with status -1 when the transfer failed.
struct Answer {
    int status = -1;
    std::string body;
    std::string contentType;
};
Answer get(httplib::Client& client, const std::string& target);
Answer post(httplib::Client& client, const std::string& target, const std::string& form);

}  // namespace servicetest
