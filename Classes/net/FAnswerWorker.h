#pragma once
// One background thread for the work an answer needs before the main thread can use it:
// its text parsed, its picture decoded, its file written. Jobs run one at a time in the
// order they were posted, so a file written by one job is whole for the next.
//
// A job sees only values it owns (copies or moved-in buffers), never engine objects or
// their reference counts. Results come back either through the future `post` returns or
// as a reply that runs on the main thread when it calls runRepliesThrough (the HTTP
// client's tick does, for the jobs posted before its previous tick). The main thread
// never waits for a job there: a reply whose job is still running waits for a later
// tick, and a host that runs in app time waits for the worker between frames instead
// (waitForIdle), so that every reply comes on the same tick however fast the machine.
// The thread starts with the first job and is joined, after the jobs still queued, when
// the worker goes.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

class FAnswerWorker {
public:
    FAnswerWorker() = default;
    ~FAnswerWorker();
    FAnswerWorker(const FAnswerWorker&) = delete;
    FAnswerWorker& operator=(const FAnswerWorker&) = delete;

    // Runs `job` on the worker, which also destroys it (and what it holds) there.
    void post(std::function<void()> job) { enqueue(std::move(job), nullptr); }
    // Runs `job` on the worker; the future holds its result.
    template <class T>
    std::shared_future<T> post(std::function<T()> job) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
        std::shared_future<T> result = task->get_future().share();
        enqueue([task] { (*task)(); }, nullptr);
        return result;
    }
    // Runs `job` on the worker, then `reply` with its result on the main thread, in the
    // first runReplies after the job has ended and every earlier reply has run.
    template <class T>
    void post(std::function<T()> job, std::function<void(T)> reply) {
        auto result = std::make_shared<T>();
        auto slot = std::make_shared<Reply>();
        slot->run = [reply = std::move(reply), result] { reply(std::move(*result)); };
        enqueue([job = std::move(job), result] { *result = job(); }, slot);
    }

    // Jobs posted so far; the number of the last one.
    std::uint64_t getPostedCount() const { return posted_; }
    // Main thread: runs, in posting order, the replies of the jobs numbered up to `last`
    // that have ended, stopping at the first that has not; how many ran.
    std::size_t runRepliesThrough(std::uint64_t last);
    // Jobs not yet ended plus replies not yet run.
    std::size_t getOutstandingCount() const;
    // Jobs queued or running.
    std::size_t getBusyCount() const;
    // Waits up to `ms` milliseconds until no job is queued or running; true when none is.
    bool waitForIdle(int ms);
    // Main thread: waits until every job posted so far has ended and runs every reply.
    void drain();

private:
    struct Reply {
        std::uint64_t number = 0;
        bool done = false;  // guarded by the worker's mutex
        std::function<void()> run;
    };
    void enqueue(std::function<void()> job, std::shared_ptr<Reply> reply);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t busy_ = 0;  // jobs queued or running
    std::uint64_t posted_ = 0;  // main thread only
    std::deque<std::shared_ptr<Reply>> replies_;  // main thread only, in posting order
    bool stopping_ = false;
    std::thread thread_;
};
