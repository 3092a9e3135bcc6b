#pragma once
// A stand-in of the content and account services on 127.0.0.1, on a free port.
//
// Every GET and POST is logged, then answered from what the test set for its path (the
// part after the base URL, such as "channel/list"); a path without an answer gets a 404.
// An answer set with answerInTurn is a queue: the front body is used and dropped while
// more than one is queued, so the last one repeats. A held path is logged and never
// answered while the stand-in lives (a service that takes requests and goes silent).

#include <httplib.h>

#include <cstddef>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace screentest {

// One request the stand-in received.
struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> params;
    std::string userAgent;
    std::string body;
};

class ServiceStub {
public:
    static constexpr const char* kJson = "application/json";

    ServiceStub();
    ~ServiceStub();
    ServiceStub(const ServiceStub&) = delete;
    ServiceStub& operator=(const ServiceStub&) = delete;

    // -1 when no port could be bound; the fixture fails its set-up then.
    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // Answers `path` with `body` every time.
    void answer(const std::string& path, const std::string& body, int status = 200, const std::string& type = kJson);
    // Answers `path` with `bodies` in turn, the last one repeating.
    void answerInTurn(const std::string& path, std::vector<std::string> bodies, const std::string& type = kJson);
    // Answers only the requests of `path` whose parameter `param` is `value`; the others
    // keep the path's general answer.
    void answerWhere(const std::string& path, const std::string& param, const std::string& value,
                     const std::string& body, int status = 200);

    // Requests of `path` are taken and not answered until the stand-in ends.
    void hold(const std::string& path);

    // The requests of one path, in the order they came.
    std::vector<Request> requests(const std::string& path) const;
    std::size_t count(const std::string& path) const { return requests(path).size(); }
    // Every request so far, in order.
    std::vector<Request> log() const;
    // The paths of every request so far, in order.
    std::vector<std::string> paths() const;

private:
    struct Answers {
        std::deque<std::string> bodies;
        int status = 200;
        std::string type;
    };
    struct Condition {
        std::string param;
        std::string value;
        Answers answers;
    };

    void serve(const httplib::Request& req, httplib::Response& res);
    static void reply(Answers& answers, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, Answers> answers_;
    std::map<std::string, std::vector<Condition>> conditions_;
    std::vector<Request> seen_;
    std::vector<std::string> held_;
    bool ending_ = false;
    std::condition_variable ended_;
};

}  // namespace screentest
