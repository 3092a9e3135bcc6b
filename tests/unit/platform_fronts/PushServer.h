#pragma once
// A push server on 127.0.0.1 for the push front's tests, on a port the system picks. It
// serves "/prod/" and "/stage/" with "api/register" and "api/open", writes down every
// request, and answers what the test set for that endpoint.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fronts {

class PushServer {
public:
    struct Request {
        std::string path;
        std::string contentType;
        std::string body;
    };
    struct Answer {
        int status = 200;
        std::string body = R"({"status":{"resultcode":"000"},"resultlist":[]})";
    };

    PushServer() {
        for (const char* base : {"/prod/", "/stage/"}) {
            for (const char* endpoint : {"api/register", "api/open"}) {
                server_.Post(std::string(base) + endpoint, [this, endpoint](const httplib::Request& req,
                                                                            httplib::Response& res) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back({req.path, req.get_header_value("Content-Type"), req.body});
                    const Answer& answer = answers_[endpoint];
                    res.status = answer.status;
                    res.set_content(answer.body, "application/json");
                });
            }
        }
        // One request per connection: the process-wide HTTP client outlives this server
        // and must not hold one of its workers in a keep-alive wait while it stops.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; port_ > 0 && !server_.is_running() && i < 5000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~PushServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    PushServer(const PushServer&) = delete;
    PushServer& operator=(const PushServer&) = delete;

    std::string baseUrl(const std::string& base) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + base + "/";
    }

    // `endpoint` is "api/register" or "api/open".
    void setAnswer(const std::string& endpoint, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[endpoint] = Answer{status, body};
    }
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_.size();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Request> requests_;
};

}  // namespace fronts
