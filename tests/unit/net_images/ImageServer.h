#pragma once
// The content service's image resizer on 127.0.0.1, on a port the system picks.
//
// GET /content/image/resize answers the picture set for the query's "imagecode" (any
// status, body and type), or 404 for a code it does not know. It counts the requests
// per code and keeps every request target as received.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace imagetest {

class ImageServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string type = "image/png";
    };

    static constexpr const char* kBasePath = "/content/";

    ImageServer() {
        server_.Get("/content/image/resize", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string code = req.get_param_value("imagecode");
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++hits_[code];
                targets_.push_back(req.target);
                auto it = answers_.find(code);
                if (it == answers_.end()) answer = {404, "no such picture", "text/plain"};
                else answer = it->second;
            }
            res.status = answer.status;
            res.set_content(answer.body, answer.type.c_str());
        });
        // One request per connection, so that stopping never waits for an idle
        // keep-alive connection to time out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded).
        for (int i = 0; port_ > 0 && !server_.is_running() && i < 5000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ImageServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    ImageServer(const ImageServer&) = delete;
    ImageServer& operator=(const ImageServer&) = delete;

    int port() const { return port_; }
    // The content service's base URL, ending in "/".
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + kBasePath; }

    void setAnswer(const std::string& code, Answer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[code] = std::move(answer);
    }
    void setPicture(const std::string& code, std::string body, const char* type = "image/png") {
        setAnswer(code, {200, std::move(body), type});
    }
    int hits(const std::string& code) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(code);
        return it == hits_.end() ? 0 : it->second;
    }
    std::vector<std::string> targets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
    std::vector<std::string> targets_;
};

}  // namespace imagetest
