/*
 * Passes jobs to one background thread through a queue guarded by mutex_, and their replies back
 * through a second queue that the lock does not cover. enqueue fills both, run empties the first,
 * and runRepliesThrough empties the second as jobs are marked done.
 */
#include "Classes/net/FAnswerWorker.h"

#include <chrono>

FAnswerWorker::~FAnswerWorker() {
    {
        // Set under the lock, so the thread cannot miss the wake-up between testing stopping_ and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FAnswerWorker::enqueue(std::function<void()> job, std::shared_ptr<Reply> reply) {
    ++posted_;
    if (reply) {
        reply->number = posted_;
        replies_.push_back(reply);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted from queueing, not from the start of the job, so waitForIdle cannot see zero
        // while one is queued.
        ++busy_;
        jobs_.push_back([this, job = std::move(job), reply = std::move(reply)] {
            job();
            if (!reply) return;
            std::lock_guard<std::mutex> done(mutex_);
            reply->done = true;
            idle_.notify_all();
        });
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void FAnswerWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Queued jobs still run when the worker goes: a file half promised is written.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The lock must be free here: a job with a reply takes mutex_ itself to set done.
        lock.unlock();
        job();
        lock.lock();
        --busy_;
        idle_.notify_all();
    }
}

std::size_t FAnswerWorker::runRepliesThrough(std::uint64_t last) {
    std::size_t ran = 0;
    // Jobs without a reply use up numbers too. With replies 3, 5 and 6 queued and last at 5, 3 and
    // 5 run; if 3 is unfinished, neither does.
    while (!replies_.empty() && replies_.front()->number <= last) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!replies_.front()->done) break;
        }
        // Taken off first: a reply may post more work.
        std::shared_ptr<Reply> reply = std::move(replies_.front());
        replies_.pop_front();
        reply->run();
        ++ran;
    }
    return ran;
}

std::size_t FAnswerWorker::getOutstandingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_ + replies_.size();
}

std::size_t FAnswerWorker::getBusyCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_;
}

bool FAnswerWorker::waitForIdle(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return busy_ == 0; });
}

void FAnswerWorker::drain() {
    // Replies may post more work; that is waited for too.
    do {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return busy_ == 0; });
    } while (runRepliesThrough(posted_) > 0);
}
