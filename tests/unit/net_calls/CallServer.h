#pragma once
// A stand-in for the services on 127.0.0.1, on a port the system picks. It records every
// request as received (the raw target, path and query, and the User-Agent header) and
// answers each path with the body set for it, or 404.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace calltest {

struct Received {
    std::string target;  // path and query exactly as sent
    std::string userAgent;
};

class CallServer {
public:
    CallServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({req.target, req.get_header_value("User-Agent")});
            auto it = answers_.find(req.path);
            if (it == answers_.end()) {
                res.status = 404;
                res.set_content("no such call", "text/plain");
                return;
            }
            res.status = 200;
            res.set_content(it->second, "text/plain");
        });
        // One request per connection, so that stopping never waits on an idle connection.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; port_ > 0 && !server_.is_running() && i < 5000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CallServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    CallServer(const CallServer&) = delete;
    CallServer& operator=(const CallServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // `path` is answered 200 with `body`.
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = body;
    }
    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_.size();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::vector<Received> received_;
};

}  // namespace calltest
