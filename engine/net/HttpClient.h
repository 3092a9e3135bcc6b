#pragma once
// The engine's HTTP client: transfers run on one worker thread, answers come back on the
// main thread, at the start of a scheduler update, to the request's callback.
//
// The worker only ever sees plain copies of what it needs (URL, body, headers); requests,
// responses and every reference count stay on the main thread. A callback whose target
// has died is dropped. Destroying the client aborts the transfers still running, stops
// the worker and drops their answers.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace stage {

class Scheduler;

class HttpClient : public Ref {
public:
    // The process-wide client on the director's scheduler, created on first call.
    static HttpClient* getInstance();
    // The process-wide client if it has been created, else null; for a host that asks
    // about transfers without starting a worker.
    static HttpClient* getExistingInstance();
    // Stops and releases the process-wide client; the next getInstance makes a new one.
    static void destroyInstance();
    // A client of its own that answers through `scheduler`, which must outlive it.
    // Autoreleased.
    static HttpClient* create(Scheduler* scheduler);

    // Queues the transfer. The callback comes on a later update, never inside send.
    // False (and no callback ever) for a null request or an empty URL.
    bool send(HttpRequest* request);

    // Seconds; applied to transfers sent afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    void setUserAgent(std::string agent) { userAgent_ = std::move(agent); }
    const std::string& getUserAgent() const { return userAgent_; }

    // True from send until the answer has been delivered (or dropped).
    bool hasTransfersInFlight() const { return !pending_.empty(); }
    // Blocks for up to `ms` milliseconds until an answer is waiting for the main thread;
    // true when one is. Hosts call it between frames instead of sleeping.
    bool waitForActivity(int ms);

protected:
    explicit HttpClient(Scheduler* scheduler);
    ~HttpClient() override;

private:
    struct Core;
    struct Job;
    struct Answer;
    static void runWorker(std::shared_ptr<Core> core);
    static void postAnswer(const std::shared_ptr<Core>& core, Answer answer);
    void deliver(Answer answer);

    std::shared_ptr<Core> core_;
    std::thread worker_;
    std::map<std::uint64_t, RefPtr<HttpRequest>> pending_;
    std::uint64_t nextId_ = 1;
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    std::string userAgent_ = "stage-http/1.0";
};

}  // namespace stage
