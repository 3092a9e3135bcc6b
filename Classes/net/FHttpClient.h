#pragma once
// The HTTP client of every service call and download.
//
// It has no thread of its own: all transfers share one libcurl multi handle that the
// main thread advances on every frame while transfers run, so a loopback round trip costs
// a frame, not a tick. Finished responses wait in order for a scheduler tick every 0.2 s,
// and each tick delivers at most one of them to its request's callback, as (client,
// response). A callback therefore never runs inside send, never on another thread, and
// never reaches a target that has died (the request holds it weakly). The tick pauses itself while there is
// nothing to do; send and prepareResponseCallBack wake it.
//
// A requester may name a preparer: the body of its answer (when it succeeded) is then
// worked on by the client's answer worker as soon as it has arrived (parsed, decoded),
// and the response reaches its callback with the result. A tick never waits for the
// worker: an answer at the head of the queue whose preparation is still running keeps
// the ones behind it waiting until a later tick. Hosts in app time wait for the worker
// between frames (waitForActivity), so there every answer comes on the tick it would
// have come on without preparation. Other work for the worker (files to write) is
// posted here too; its replies come on a later tick.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Classes/net/FAnswerWorker.h"
#include "Classes/net/FPreparedAnswer.h"

#include "Classes/net/FHttpResponse.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace stage {
class Scheduler;
}

class FHttpClient : public stage::Ref {
public:
    // -- Bounds of every transfer -------------------------------------------------------
    // Stated here and nowhere else. A phone on a poor network must not wait a minute for a
    // service that has stopped answering: a connection takes at most kConnectTimeout, and
    // a transfer that receives less than kNoProgressBytesPerSecond for kNoProgressTimeout
    // (nothing at all, or a trickle) fails. The total bound stays as a last resort.
    static constexpr int kConnectTimeout = 8;
    static constexpr int kNoProgressTimeout = 15;
    static constexpr long kNoProgressBytesPerSecond = 64;
    static constexpr int kTransferTimeout = 60;
    // What an answer may hold, by the kind of call: a service answer (the longest lists
    // are about a thousand records, a few megabytes) or a picture. A larger one is stopped
    // as it arrives and delivered as a failure with an empty body.
    enum class AnswerKind { Call, Picture };
    static constexpr std::size_t kLargestCallAnswer = 32u << 20;
    static constexpr std::size_t kLargestPicture = 8u << 20;
    static std::size_t largestAnswer(AnswerKind kind);

    // The process-wide client on the director's scheduler: created, with its tick
    // scheduled in the paused state, on the first call; never released.
    static FHttpClient* getInstance();
    // The process-wide client if it has been created, else null (for the host's loop).
    static FHttpClient* getExistingInstance();
    // A client of its own on `scheduler` (tools and tests); `scheduler` must outlive it.
    // Autoreleased; null without a scheduler.
    static FHttpClient* create(stage::Scheduler* scheduler);

    // -- Transfers --------------------------------------------------------------------
    // Starts the transfer and returns its id, or 0 when it could not be set up (then no
    // callback ever comes). GET for GET, POST for POST; any other method is a POST when
    // the request has a body, else a GET.
    // `kind` bounds what the answer may hold.
    long send(stage::HttpRequest* request, FAnswerPreparer prepare = {}, AnswerKind kind = AnswerKind::Call);
    // Stops a running transfer without any callback. Unknown or finished ids are ignored.
    void cancel(long id);
    // Drops the running-table entry of `id` (freeing its transfer if it still runs).
    void removeRequestId(long id);
    // Queues a complete response for delivery on a later tick (answers from the cache).
    // Responses whose request has no live callback are not queued.
    // With `prepare`, its body is prepared on the worker first, as for a network answer.
    void prepareResponseCallBack(FHttpResponse* response, FAnswerPreparer prepare = {});
    // Calls the response's request callback with (this, response).
    void doResponseCallBack(FHttpResponse* response);
    // The scheduled tick: delivers the oldest ready response, advances the transfers and
    // collects the finished ones.
    void dispatchResponseHandle(float dt);
    // Creates the multi handle (once); false when it cannot be created.
    bool lazyInit();
    // Frees every running transfer and the multi handle.
    void lazyFinalize();

    // -- Work off the main thread --------------------------------------------------------
    // Runs `job` on the answer worker, then `reply` with its result on the main thread on
    // the second tick after, or later when the job is still running.
    template <class T>
    void postWork(std::function<T()> job, std::function<void(T)> reply) {
        worker_->post<T>(std::move(job), std::move(reply));
        resumeDispatcher();
    }
    // Hands `object` to the answer worker to be freed there: a large parsed answer takes
    // milliseconds to free.
    void releaseLater(std::shared_ptr<void> object);
    // Waits for every job of the worker and runs their replies now (tests, shutdown).
    void drainWork();
    // Jobs of the worker not yet ended, and replies not yet run.
    std::size_t getWorkOutstanding() const;

    // -- For the host's frame loop ------------------------------------------------------
    // True while a transfer is running (not counting responses waiting for delivery).
    bool hasTransfersInFlight() const { return !running_.empty(); }
    // True while the answer worker has jobs queued or running.
    bool hasWorkUnderWay() const { return worker_->getBusyCount() > 0; }
    // True while finished responses wait for their tick.
    bool hasResponsesWaiting() const { return !ready_.empty(); }
    std::size_t getRunningCount() const { return running_.size(); }
    std::size_t getWaitingCount() const { return ready_.size(); }
    // Responses handed to their callbacks since the client was made.
    unsigned long getDeliveredCount() const { return delivered_; }
    // Waits up to `ms` milliseconds of real time for the answer worker to end its jobs or,
    // when it has none, for network activity on the running transfers, without advancing
    // them; returns at once when there is neither. True when the worker became idle or a
    // socket became ready.
    bool waitForActivity(int ms);
    bool isDispatcherPaused() const;

    // -- Settings -----------------------------------------------------------------------
    // When set, every finished transfer's statistics are filled in its response.
    void setStatisticsEnabled(bool enabled) { statistics_ = enabled; }
    bool isStatisticsEnabled() const { return statistics_; }
    // Seconds; applied to transfers started afterwards. The defaults are the bounds
    // above; tests shorten them through the service settings.
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    int getConnectTimeout() const { return connectTimeout_; }
    void setNoProgressTimeout(int seconds) { noProgressTimeout_ = seconds; }
    int getNoProgressTimeout() const { return noProgressTimeout_; }
    void setTimeout(int seconds) { timeout_ = seconds; }
    int getTimeout() const { return timeout_; }
    void setConnectionCacheSize(int size);
    int getConnectionCacheSize() const { return connectionCacheSize_; }

    // One running transfer; only the client and its libcurl callbacks look inside.
    struct Transfer;

protected:
    explicit FHttpClient(stage::Scheduler* scheduler);
    ~FHttpClient() override;

private:
    void startPreparation(FHttpResponse* response, const FAnswerPreparer& prepare);

    // Builds, configures and adds the transfer; null when any step fails.
    Transfer* processGetTask(stage::HttpRequest* request, AnswerKind kind);
    Transfer* processPostTask(stage::HttpRequest* request, AnswerKind kind);
    Transfer* processTask(stage::HttpRequest* request, bool post, AnswerKind kind);
    bool configureCURL(Transfer& transfer);
    // Lets libcurl do what is ready and collects what finished; once a frame while
    // transfers run. Delivery stays with the tick.
    void advanceTransfers();
    void collectFinished();
    void pauseDispatcher();
    void resumeDispatcher();
    void scheduleDispatcher(bool paused);

    bool statistics_ = true;
    int connectTimeout_ = kConnectTimeout;
    int noProgressTimeout_ = kNoProgressTimeout;
    int timeout_ = kTransferTimeout;
    int connectionCacheSize_ = 4;

    stage::Scheduler* scheduler_ = nullptr;
    CURLM* multi_ = nullptr;
    bool globalInit_ = false;
    long nextId_ = 1;
    unsigned long delivered_ = 0;
    std::map<long, std::unique_ptr<Transfer>> running_;
    std::vector<stage::RefPtr<FHttpResponse>> ready_;  // oldest first
    std::unique_ptr<FAnswerWorker> worker_;
    // The worker's last job at the previous tick: this tick takes replies up to it.
    std::uint64_t workMark_ = 0;
};
