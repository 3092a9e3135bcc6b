#pragma once
// A service stand-in on 127.0.0.1 for the dispatcher tests, on a port the system picks.
//
// Routes (GET unless noted):
//   /json       200 {"status":{"code":"00000"},"n":N,"v":V}, N counting its own calls,
//               V the "v" query value
//   /text       200 plain "access_token=abc123"
//   /emptyobj   200 "{}"
//   /empty      200 with no body
//   /badjson    200 "{not json"
//   /nul        200 "ab", NUL, "cd"
//   /missing    404 "nope"
//   /echo       GET or POST: 200 {"method":..,"body":..,"one":X-One header}

#include <httplib.h>
#include <json/value.h>
#include <json/writer.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tasktest {

class TaskServer {
public:
    TaskServer() {
        addRoutes();
        // One request per connection, so that stopping never waits for an idle
        // keep-alive connection to time out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded).
        for (int i = 0; port_ > 0 && !server_.is_running() && i < 5000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TaskServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    TaskServer(const TaskServer&) = delete;
    TaskServer& operator=(const TaskServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    // Requests that reached `path` so far.
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

private:
    static std::string compact(const Json::Value& value) {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        return Json::writeString(builder, value);
    }

    int count(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ++hits_[path];
    }

    void addRoutes() {
        using httplib::Request;
        using httplib::Response;
        server_.Get("/json", [this](const Request& req, Response& res) {
            Json::Value body(Json::objectValue);
            body["status"]["code"] = "00000";
            body["n"] = count("/json");
            body["v"] = req.get_param_value("v");
            res.set_content(compact(body), "application/json");
        });
        auto fixed = [this](const std::string& path, int status, std::string body) {
            server_.Get(path, [this, path, status, body](const Request&, Response& res) {
                count(path);
                res.status = status;
                res.set_content(body, "text/plain");
            });
        };
        fixed("/text", 200, "access_token=abc123");
        fixed("/emptyobj", 200, "{}");
        fixed("/empty", 200, "");
        fixed("/badjson", 200, "{not json");
        fixed("/nul", 200, std::string("ab\0cd", 5));
        fixed("/missing", 404, "nope");
        auto echo = [this](const Request& req, Response& res) {
            count("/echo");
            Json::Value body(Json::objectValue);
            body["method"] = req.method;
            body["body"] = req.body;
            body["one"] = req.get_header_value("X-One");
            res.set_content(compact(body), "application/json");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
};

// A loopback port with nobody listening: bound once to learn a free number, then closed.
int closedLoopbackPort();

}  // namespace tasktest
