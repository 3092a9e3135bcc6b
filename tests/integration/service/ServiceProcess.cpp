/*
 * Runs the demo service as a child process and talks to it over HTTP on the loopback address. A
 * successful start leaves the port the child reported in port_, which client needs, so start comes
 * first. stop resets port_ to 0 and also runs before a restart, after a bad port report and on
 * destruction.
 */
#include "integration/service/ServiceProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace servicetest {

// The environment wins over the compiled-in path, and the build directory is the last resort; with
// nothing set the result is build/vexo-demo-service.
std::string ServiceProcess::binary() {
    // VEXO_DEMO_SERVICE runs the tests against another build, an instrumented one say.
    if (const char* chosen = std::getenv("VEXO_DEMO_SERVICE")) return chosen;
#ifdef VEXO_DEMO_SERVICE_BIN
    return VEXO_DEMO_SERVICE_BIN;
#else
    const char* dir = std::getenv("VEXO_BUILD_DIR");
    return std::string(dir ? dir : "build") + "/vexo-demo-service";
#endif
}

ServiceProcess::~ServiceProcess() { stop(); }

bool ServiceProcess::start(const std::vector<std::string>& args, std::string& error) {
    stop();
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    std::vector<std::string> all = {binary(), "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());

    testproc::SpawnOptions options;
    options.out = out[1];
    const bool started = child_.start(all, options, error);
    // With the parent's write end closed, read can report end of file if the child exits before
    // printing a line.
    close(out[1]);
    if (!started) {
        close(out[0]);
        return false;
    }

    // The first line is "listening on PORT"; a bounded wait, so a service that never
    // comes up fails the test instead of hanging it.
    std::string line;
    // One read may bring only part of the line, so pieces are joined until a newline arrives. 600
    // waits of 50 ms give a silent child about 30 seconds.
    for (int round = 0; round < 600 && line.find('\n') == std::string::npos; ++round) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) {
        error = "the service did not report its port: \"" + line + "\"";
        stop();
        return false;
    }
    // atoi stops at the newline, so "listening on 40123\n" gives 40123; a line with no number
    // after the prefix gives 0 and is rejected.
    port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ > 0) return true;
    error = "bad port line: " + line;
    stop();
    return false;
}

void ServiceProcess::stop() {
    const std::string message = child_.stop();
    if (!message.empty()) ADD_FAILURE() << message;
    port_ = 0;
}

std::unique_ptr<httplib::Client> ServiceProcess::client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_connection_timeout(10);
    c->set_read_timeout(30);
    return c;
}

Answer get(httplib::Client& client, const std::string& target) {
    Answer a;
    // The result is false only when no response arrived, and the Answer then keeps its defaults; a
    // 404 still fills it in.
    if (auto res = client.Get(target.c_str())) {
        a.status = res->status;
        a.body = res->body;
        a.contentType = res->get_header_value("Content-Type");
    }
    return a;
}

Answer post(httplib::Client& client, const std::string& target, const std::string& form) {
    Answer a;
    if (auto res = client.Post(target.c_str(), form, "application/x-www-form-urlencoded")) {
        a.status = res->status;
        a.body = res->body;
        a.contentType = res->get_header_value("Content-Type");
    }
    return a;
}

}  // namespace servicetest
