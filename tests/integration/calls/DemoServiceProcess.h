#pragma once
// vexo-demo-service run by a test: started on a free loopback port with a request log
// and the fault switches asked for, stopped (and waited for) when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

#include "integration/process/ChildProcess.h"

namespace calltest {

// A loopback port held for a test whose app is pointed at it before anything listens
// there: bound but not listening, so that connections to it are refused and no other
// process can be handed it meanwhile. release() lets it go just before a service starts
// on it. port() is 0 when none could be had.
class ReservedPort {
public:
    ReservedPort();
    ~ReservedPort();
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    int port() const { return port_; }
    void release();

private:
    int fd_ = -1;
    int port_ = 0;
};

class DemoServiceProcess {
public:
    DemoServiceProcess() = default;
    ~DemoServiceProcess();
    DemoServiceProcess(const DemoServiceProcess&) = delete;
    DemoServiceProcess& operator=(const DemoServiceProcess&) = delete;

    // Starts the service with `--port PORT --log LOGFILE` (0: a free port), one `--fault`
    // per entry and `--catalog CATALOG` when one is named; true once it has said which
    // port it listens on. `error` says why not.
    bool start(const std::string& logFile, const std::vector<std::string>& faults, std::string& error,
               int port = 0, const std::string& catalog = "");
    void stop();

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // The request log's lines so far, waiting (bounded) until there are at least
    // `atLeast`: the service writes a line just after its answer went out.
    std::vector<std::string> logLines(std::size_t atLeast = 0) const;

private:
    testproc::ChildProcess child_;
    int output_ = -1;  // the service's standard output, kept open while it runs
    int port_ = 0;
    std::string logFile_;
};

}  // namespace calltest
