/*
 * Runs HTTP transfers on a worker thread through a libcurl multi handle and brings the results
 * back to the main thread. send() keeps the request in pending_ and queues a copy of its data as a
 * Job; runWorker() turns the job into a Transfer, drives it and calls postAnswer(), whose queued
 * function leads to deliver() and the request's callback. An id ties each Answer to its request.
 * Core holds what both threads share, and its mutex guards the inbox, the count of waiting answers
 * and the stop flag.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"

namespace stage {

// What the worker needs to run one transfer; plain data only.
struct HttpClient::Job {
    std::uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::Unknown;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    int connectTimeout = 0;
    int readTimeout = 0;
    std::string userAgent;
};

// What the worker hands back; plain data only.
struct HttpClient::Answer {
    // Copied from the Job; deliver() finds the request by it.
    std::uint64_t id = 0;
    bool succeeded = false;
    // Stays 0 when no HTTP response arrived.
    long status = 0;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

// Shared by the client (main thread) and its worker. Outlives the client while answers
// addressed to it still wait in the scheduler's queue.
struct HttpClient::Core {
    Scheduler* scheduler = nullptr;
    CURLM* multi = nullptr;  // the worker's; other threads only wake it
    // Read and written without the mutex, which is why it must stay on the main thread.
    HttpClient* client = nullptr;  // main thread only; null once the client is gone

    std::mutex mutex;
    std::condition_variable answered;
    std::deque<Job> inbox;
    // Answers posted whose main-thread function has not run yet.
    unsigned answersWaiting = 0;
    bool stop = false;
};

namespace {

// Owns the reference the object was created with; destroyInstance() gives it up.
HttpClient* s_sharedClient = nullptr;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One running transfer on the worker. Heap-allocated so that the buffers libcurl
// writes into keep their addresses.
struct Transfer {
    std::uint64_t id = 0;
    // Declared first so that it is freed after the easy handle that points at it.
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::vector<char> body;
    std::vector<std::string> responseHeaders;
    // libcurl writes its message here. An empty string means it gave no detail, and the worker
    // then uses the general text for the result code.
    char error[CURL_ERROR_SIZE] = {};
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* body = static_cast<std::vector<char>*>(userp);
    body->insert(body->end(), data, data + size * count);
    // libcurl aborts the transfer if the callback reports fewer bytes than it was given.
    return size * count;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* lines = static_cast<std::vector<std::string>*>(userp);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Drops the blank line that ends a header block. With redirects followed, the list holds the
    // status and header lines of each response on the way, not just the last.
    if (!line.empty()) lines->push_back(std::move(line));
    return size * count;
}

// curl_easy_setopt is variadic and converts nothing, so callers must pass the exact type the
// option expects: 1L rather than 1 for a long, curl_off_t for the large size.
template <class V>
bool set(CURL* easy, CURLoption option, V value) {
    return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

// Sets up the easy handle for one job; false if any option is refused. libcurl copies the strings
// and the body, so the job may go away afterwards, but it keeps plain pointers to the header list
// and to the buffers in `t`, which must outlive the handle.
bool configure(Transfer& t, const std::string& url, HttpRequest::Type type,
               const std::vector<char>& body, const std::vector<std::string>& headers, int connectTimeout,
               int readTimeout, const std::string& userAgent) {
    CURL* h = t.easy.get();
    // Both timeouts are in seconds, and CURLOPT_TIMEOUT bounds the whole transfer, connecting
    // included. NOSIGNAL keeps libcurl from using signals for timeouts, which does not suit a
    // threaded program.
    bool ok = set(h, CURLOPT_ERRORBUFFER, t.error) && set(h, CURLOPT_URL, url.c_str()) &&
              set(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout)) &&
              set(h, CURLOPT_TIMEOUT, static_cast<long>(readTimeout)) && set(h, CURLOPT_FOLLOWLOCATION, 1L) &&
              set(h, CURLOPT_NOSIGNAL, 1L) && set(h, CURLOPT_USERAGENT, userAgent.c_str()) &&
#if LIBCURL_VERSION_NUM >= 0x075500
              set(h, CURLOPT_PROTOCOLS_STR, "http,https") && set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
#endif
              set(h, CURLOPT_WRITEFUNCTION, onBody) && set(h, CURLOPT_WRITEDATA, &t.body) &&
              set(h, CURLOPT_HEADERFUNCTION, onHeader) && set(h, CURLOPT_HEADERDATA, &t.responseHeaders);
    if (!ok) return false;

    for (const auto& line : headers) {
        // On failure the append returns null and the old list is still owned by t.headers.
        curl_slist* next = curl_slist_append(t.headers.get(), line.c_str());
        if (!next) return false;
        // The append returns the same head for a list that has entries, so reset() without this
        // release would free the very list it is given.
        t.headers.release();
        t.headers.reset(next);
    }
    if (t.headers && !set(h, CURLOPT_HTTPHEADER, t.headers.get())) return false;

    // An unknown method is a POST when it carries a body.
    if (type == HttpRequest::Type::Unknown) type = body.empty() ? HttpRequest::Type::Get : HttpRequest::Type::Post;
    // Never leave the fields pointer null on a POST: libcurl would read the body from stdin.
    static const char kEmpty[] = "";
    const char* fields = body.empty() ? kEmpty : body.data();
    auto withBody = [&] {
        // The size must be set before COPYPOSTFIELDS; otherwise libcurl measures the body with
        // strlen and stops at the first zero byte.
        return set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) &&
               set(h, CURLOPT_COPYPOSTFIELDS, fields);
    };
    switch (type) {
    case HttpRequest::Type::Get:
        // A body given with a GET is not sent.
        return set(h, CURLOPT_HTTPGET, 1L);
    case HttpRequest::Type::Post:
        return set(h, CURLOPT_POST, 1L) && withBody();
    case HttpRequest::Type::Put:
        // CUSTOMREQUEST changes only the method word; the post fields are what make libcurl send a
        // body.
        return set(h, CURLOPT_CUSTOMREQUEST, "PUT") && withBody();
    case HttpRequest::Type::Delete:
        return set(h, CURLOPT_CUSTOMREQUEST, "DELETE") && (body.empty() || withBody());
    case HttpRequest::Type::Unknown:
        break;
    }
    return false;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!s_sharedClient) s_sharedClient = new HttpClient(Director::getInstance()->getScheduler());
    return s_sharedClient;
}

HttpClient* HttpClient::getExistingInstance() { return s_sharedClient; }

void HttpClient::destroyInstance() {
    if (HttpClient* client = s_sharedClient) {
        // Cleared before the release, so nothing that runs during destruction can pick up the
        // dying client.
        s_sharedClient = nullptr;
        client->release();
    }
}

HttpClient* HttpClient::create(Scheduler* scheduler) {
    if (!scheduler) return nullptr;
    auto* client = new HttpClient(scheduler);
    client->autorelease();
    return client;
}

HttpClient::HttpClient(Scheduler* scheduler) : core_(std::make_shared<Core>()) {
    // Global set-up on the main thread, never on the worker: it is not safe everywhere to
    // run it concurrently with other libcurl users.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    core_->scheduler = scheduler;
    core_->client = this;
    // If this fails, the client still exists and send() reports each request as failed.
    core_->multi = curl_multi_init();
    if (!core_->multi) {
        log(LogLevel::Error, "HttpClient", "no multi handle; every transfer will fail");
        return;
    }
    try {
        // The worker gets its own shared_ptr to Core and never touches the client object.
        worker_ = std::thread(&HttpClient::runWorker, core_);
    } catch (const std::system_error&) {
        log(LogLevel::Error, "HttpClient", "no worker thread; every transfer will fail");
        curl_multi_cleanup(core_->multi);
        // Null is the sign send() checks, so a missing thread is handled like a missing multi
        // handle.
        core_->multi = nullptr;
    }
}

HttpClient::~HttpClient() {
    // Answers still in the scheduler's queue then find no client and are dropped without a
    // callback.
    core_->client = nullptr;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->stop = true;
    }
    if (core_->multi) curl_multi_wakeup(core_->multi);
    // The join must come before the clean-up below, since the worker uses the multi handle until
    // it returns.
    if (worker_.joinable()) worker_.join();
    if (core_->multi) curl_multi_cleanup(core_->multi);
    core_->multi = nullptr;
    core_->answered.notify_all();
    curl_global_cleanup();
}

// True means the request was accepted, not that it succeeded; the outcome comes through the
// callback. False is for a null request or an empty URL, and no callback follows.
bool HttpClient::send(HttpRequest* request) {
    if (!request || request->getUrl().empty()) return false;
    Job job;
    job.id = nextId_++;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectTimeout = connectTimeout_;
    job.readTimeout = readTimeout_;
    job.userAgent = userAgent_;
    // Keeps the request until deliver() takes it out; the worker sees only the copies in the job.
    pending_.emplace(job.id, request);

    if (!core_->multi) {
        Answer failed;
        failed.id = job.id;
        failed.error = "the HTTP client could not start";
        // The failure takes the same road as a real answer, so callers have one path to handle.
        postAnswer(core_, std::move(failed));
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->inbox.push_back(std::move(job));
    }
    // A wake-up sent while the worker is not polling is remembered and ends its next poll at once,
    // so the job does not wait out the timeout.
    curl_multi_wakeup(core_->multi);
    return true;
}

bool HttpClient::waitForActivity(int ms) {
    std::unique_lock<std::mutex> lock(core_->mutex);
    // With nothing pending no answer can arrive, so there is no point in sleeping.
    if (pending_.empty()) return core_->answersWaiting > 0;
    // The condition is checked before sleeping, so an answer posted earlier is not missed. A
    // negative `ms` counts as 0. This only waits: the callbacks run when the scheduler runs its
    // queued functions.
    core_->answered.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                             [this] { return core_->answersWaiting > 0 || core_->stop; });
    return core_->answersWaiting > 0;
}

void HttpClient::postAnswer(const std::shared_ptr<Core>& core, Answer answer) {
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        // Counted before queueing: the main thread could run the function at once, and the
        // unsigned count would wrap below 0.
        ++core->answersWaiting;
    }
    core->scheduler->performFunctionInMainThread([core, answer = std::move(answer)]() mutable {
        {
            std::lock_guard<std::mutex> lock(core->mutex);
            --core->answersWaiting;
        }
        // Called after the lock is released, because the callback may call send(), which takes the
        // same mutex.
        if (core->client) core->client->deliver(std::move(answer));
    });
    core->answered.notify_all();
}

void HttpClient::deliver(Answer answer) {
    auto it = pending_.find(answer.id);
    // An id that is no longer pending is ignored.
    if (it == pending_.end()) return;
    RefPtr<HttpRequest> request = std::move(it->second);
    // The entry goes before the callback runs, as the callback may send again and change pending_.
    // The local RefPtr keeps the request alive meanwhile.
    pending_.erase(it);

    RefPtr<HttpClient> self(this);  // the callback may destroy the process-wide client
    RefPtr<HttpResponse> response(HttpResponse::create(request.get()));
    response->setSucceed(answer.succeeded);
    response->setResponseCode(answer.status);
    response->setResponseData(std::move(answer.body));
    response->getResponseHeaders() = std::move(answer.headers);
    response->setErrorBuffer(std::move(answer.error));
    request->invokeResponseCallback(this, response.get());
}

// The worker's loop: take new jobs, start them, let libcurl work, post what has finished, then
// sleep. All calls on the multi handle except wake-ups are made here while the thread runs.
void HttpClient::runWorker(std::shared_ptr<Core> core) {
    std::map<CURL*, std::unique_ptr<Transfer>> running;

    auto fail = [&core](std::uint64_t id, std::string why) {
        Answer answer;
        answer.id = id;
        answer.error = std::move(why);
        postAnswer(core, std::move(answer));
    };

    for (;;) {
        std::deque<Job> jobs;
        {
            std::lock_guard<std::mutex> lock(core->mutex);
            if (core->stop) break;
            // Takes all jobs in one swap, so the mutex is free while the transfers are set up.
            jobs.swap(core->inbox);
        }
        for (Job& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->id = job.id;
            t->easy.reset(curl_easy_init());
            if (!t->easy || !configure(*t, job.url, job.type, job.body, job.headers, job.connectTimeout,
                                       job.readTimeout, job.userAgent)) {
                fail(job.id, "the transfer could not be set up");
                // Leaving this pass destroys `t`, which frees its handle and header list.
                continue;
            }
            if (curl_multi_add_handle(core->multi, t->easy.get()) != CURLM_OK) {
                fail(job.id, "the transfer could not be started");
                continue;
            }
            CURL* easy = t->easy.get();
            // Keyed by the easy handle because that is what libcurl's finished messages carry.
            running.emplace(easy, std::move(t));
        }

        int stillRunning = 0;
        // Does whatever can be done now and returns without waiting for the network.
        curl_multi_perform(core->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(core->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            running.erase(it);
            // Copied out first, since the message is no longer valid once its handle is removed
            // from the multi handle.
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(core->multi, t->easy.get());

            Answer answer;
            answer.id = t->id;
            curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &answer.status);
            // Success means exactly status 200. A complete 404 reply has CURLE_OK but still counts
            // as failed, with the error "HTTP status 404".
            answer.succeeded = result == CURLE_OK && answer.status == 200;
            if (!answer.succeeded) {
                if (result != CURLE_OK) answer.error = t->error[0] ? t->error : curl_easy_strerror(result);
                else answer.error = "HTTP status " + std::to_string(answer.status);
            }
            // Handed over on failure too, so a caller can read the body of an error reply.
            answer.body = std::move(t->body);
            answer.headers = std::move(t->responseHeaders);
            postAnswer(core, std::move(answer));
        }
        // Sleeps until a socket is ready, libcurl's next timeout, or a wake-up from send or
        // from the client's destructor.
        curl_multi_poll(core->multi, nullptr, 0, 1000, nullptr);
    }

    // Stopping: abort whatever still runs. Its answers would find no client.
    for (auto& entry : running) curl_multi_remove_handle(core->multi, entry.first);
    // Frees the easy handles after their removal from the multi handle, which the destructor
    // cleans up once this thread has ended.
    running.clear();
}

}  // namespace stage
