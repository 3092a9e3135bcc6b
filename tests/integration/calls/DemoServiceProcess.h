#pragma once
// vexo-demo-service run by a test: started on a free loopback port with a request log
// and the fault switches asked for, stopped (and waited for) when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

#include "integration/process/ChildProcess.h"

namespace calltest {

// A loopback port that was free a moment ago (0 when none could be had), for a test whose
// app is pointed at a port before anything listens there.
int freeLoopbackPort();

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
