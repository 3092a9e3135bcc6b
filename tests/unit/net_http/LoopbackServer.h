#pragma once
// A real HTTP server on 127.0.0.1 for the client tests, on a port the system picks.
//
// Routes:
//   GET  /hello             200 "hello"
//   ANY  /echo              200, body "METHOD|content-type|body"
//   GET  /headers           200, the X-One, X-Two and User-Agent request headers, one a line
//   GET  /missing           404 "nope"
//   GET  /redirect          302 to /hello
//   GET  /held              waits until the gate opens (bounded), then 200 "held"
//   GET  /held-body         sends its status and headers, then waits like /held for its body
//   GET  /bytes?n=N         200 with N bytes "x", its length announced; with &chunked=1
//                           chunked, so that the length shows only as the bytes come
// Every request is counted when it arrives and every answer once it has been written.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class LoopbackServer {
public:
    // Serves with `server` (plain or TLS); null makes a plain one.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = nullptr)
        : server_(server ? std::move(server) : std::make_unique<httplib::Server>()) {
        addRoutes();
        // One request per connection: a client that outlives the server (the process-wide
        // ones) must not hold a worker in a keep-alive wait while the server stops.
        server_->set_keep_alive_max_count(1);
        server_->set_logger([this](const httplib::Request&, const httplib::Response&) { bump(written_); });
        // Bound and listening before the thread starts, so early connections wait in the
        // backlog instead of failing.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded).
        for (int i = 0; port_ > 0 && !server_->is_running() && i < 5000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~LoopbackServer() {
        openGate();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    void openGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = true;
        changed_.notify_all();
    }

    int arrived() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrived_;
    }
    int written() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }
    // Waits, at most `bound`, until `count` requests have arrived / answers were written.
    bool waitArrived(int count, std::chrono::seconds bound = std::chrono::seconds(10)) {
        return waitFor(arrived_, count, bound);
    }
    bool waitWritten(int count, std::chrono::seconds bound = std::chrono::seconds(10)) {
        return waitFor(written_, count, bound);
    }

    // The last /echo request's method.
    std::string lastMethod() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastMethod_;
    }

private:
    void addRoutes() {
        using httplib::Request;
        using httplib::Response;
        auto counted = [this](auto handler) {
            return [this, handler](const Request& req, Response& res) {
                bump(arrived_);
                handler(req, res);
            };
        };
        server_->Get("/hello", counted([](const Request&, Response& res) { res.set_content("hello", "text/plain"); }));
        auto echo = counted([this](const Request& req, Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lastMethod_ = req.method;
            }
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_->Get("/echo", echo);
        server_->Post("/echo", echo);
        server_->Put("/echo", echo);
        server_->Delete("/echo", echo);
        server_->Get("/headers", counted([](const Request& req, Response& res) {
            res.set_content(req.get_header_value("X-One") + "\n" + req.get_header_value("X-Two") + "\n" +
                                req.get_header_value("User-Agent"),
                            "text/plain");
        }));
        server_->Get("/missing", counted([](const Request&, Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        }));
        server_->Get("/redirect", counted([](const Request&, Response& res) { res.set_redirect("/hello"); }));
        server_->Get("/held", counted([this](const Request&, Response& res) {
            waitForGate();
            res.set_content("held", "text/plain");
        }));
        server_->Get("/held-body", counted([this](const Request&, Response& res) {
            res.set_content_provider(4, "text/plain", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                waitForGate();
                return sink.write("held", 4);
            });
        }));
        server_->Get("/bytes", counted([](const Request& req, Response& res) {
            const std::size_t n = std::stoul(req.get_param_value("n"));
            auto block = std::make_shared<std::string>(64 * 1024, 'x');
            auto provide = [n, block](std::size_t offset, httplib::DataSink& sink) {
                return sink.write(block->data(), std::min(block->size(), n - offset));
            };
            if (req.get_param_value("chunked") == "1") {
                res.set_chunked_content_provider("text/plain", [n, provide](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= n) {
                        sink.done();
                        return true;
                    }
                    return provide(offset, sink);
                });
            } else {
                res.set_content_provider(n, "text/plain", [provide](std::size_t offset, std::size_t,
                                                                    httplib::DataSink& sink) { return provide(offset, sink); });
            }
        }));
    }

    void waitForGate() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_; });
    }

    void bump(int& counter) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counter;
        changed_.notify_all();
    }

    bool waitFor(int& counter, int count, std::chrono::seconds bound) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return counter >= count; });
    }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool gateOpen_ = false;
    int arrived_ = 0;
    int written_ = 0;
    std::string lastMethod_;
};

// A loopback port with nobody listening: bound once to learn a free number, then closed.
int closedLoopbackPort();

// A TLS server with a freshly made self-signed certificate for 127.0.0.1, which no
// certificate store trusts.
std::unique_ptr<httplib::Server> makeSelfSignedTlsServer();

}  // namespace nettest
