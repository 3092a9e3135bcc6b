/*
 * Runs a small HTTP server on its own threads, logs what the app sends and replies from tables the
 * test fills. The test thread writes the tables and reads the log while serve runs on a server
 * thread, so one mutex guards them all. For each request serve looks at held paths first, then at
 * conditions on parameters, then at the path's general answer.
 */
#include "unit/screens/ServiceStub.h"

#include <algorithm>
#include <chrono>

namespace screentest {

ServiceStub::ServiceStub() {
    server_.set_keep_alive_max_count(1);
    // A connection the app opened and never used (a test that ended first) keeps the
    // server from stopping until this runs out.
    server_.set_keep_alive_timeout(1);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to about 5 s for the listening thread, so that even a test that ends at once has a
    // running server for the destructor to stop.
    for (int i = 0; port_ > 0 && !server_.is_running() && i < 5000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Held requests are woken before the join, because the listening thread cannot finish while a
// handler is still waiting.
ServiceStub::~ServiceStub() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    ended_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void ServiceStub::answer(const std::string& path, const std::string& body, int status, const std::string& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = Answers{{body}, status, type};
}

void ServiceStub::answerInTurn(const std::string& path, std::vector<std::string> bodies, const std::string& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = Answers{std::deque<std::string>(bodies.begin(), bodies.end()), 200, type};
}

void ServiceStub::answerWhere(const std::string& path, const std::string& param, const std::string& value,
                              const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Condition>& list = conditions_[path];
    // The same parameter and value replace the earlier answer in place, since serve takes the
    // first match and a second entry would never be reached.
    for (Condition& c : list)
        if (c.param == param && c.value == value) {
            c.answers = Answers{{body}, status, kJson};
            return;
        }
    list.push_back(Condition{param, value, Answers{{body}, status, kJson}});
}

void ServiceStub::hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.push_back(path);
}

void ServiceStub::serve(const httplib::Request& req, httplib::Response& res) {
    Request seen;
    seen.method = req.method;
    seen.path = req.path.size() > 1 ? req.path.substr(1) : "";
    // A parameter sent twice keeps its last value, as the map has one slot per name.
    for (const auto& [name, value] : req.params) seen.params[name] = value;
    seen.userAgent = req.get_header_value("User-Agent");
    seen.body = req.body;
    std::unique_lock<std::mutex> lock(mutex_);
    // Logged before any reply is chosen, so a request is already in the log when the app gets its
    // answer.
    seen_.push_back(seen);
    // The wait releases the mutex, so other paths are still served and the test can read the log
    // meanwhile.
    if (std::find(held_.begin(), held_.end(), seen.path) != held_.end()) {
        // Bounded, so that a stand-in that is never ended cannot hang the test.
        ended_.wait_for(lock, std::chrono::seconds(60), [this] { return ending_; });
        res.status = 503;
        return;
    }
    auto conditions = conditions_.find(seen.path);
    if (conditions != conditions_.end()) {
        for (Condition& c : conditions->second) {
            auto param = seen.params.find(c.param);
            if (param != seen.params.end() && param->second == c.value) {
                reply(c.answers, res);
                return;
            }
        }
    }
    auto it = answers_.find(seen.path);
    // An empty list given to answerInTurn also ends here, which keeps reply from reading the front
    // of an empty queue.
    if (it == answers_.end() || it->second.bodies.empty()) {
        res.status = 404;
        res.set_content("no such path", "text/plain");
        return;
    }
    reply(it->second, res);
}

// Call with the mutex held and at least one body queued. With bodies A and B the first call sends
// A and drops it; later calls send B, which stays.
void ServiceStub::reply(Answers& answers, httplib::Response& res) {
    res.status = answers.status;
    res.set_content(answers.bodies.front(), answers.type);
    if (answers.bodies.size() > 1) answers.bodies.pop_front();
}

std::vector<Request> ServiceStub::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const Request& r : seen_)
        if (r.path == path) out.push_back(r);
    return out;
}

std::vector<Request> ServiceStub::log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::vector<std::string> ServiceStub::paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const Request& r : seen_) out.push_back(r.path);
    return out;
}

}  // namespace screentest
