#include "Classes/net/FHttpClient.h"

#include <malloc.h>

#include <algorithm>
#include <string>

#include "Classes/platform/FDeviceInfo.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"

namespace {

const char kDispatchKey[] = "FHttpClient::dispatchResponseHandle";
const char kAdvanceKey[] = "FHttpClient::advanceTransfers";
constexpr float kDispatchInterval = 0.2f;

FHttpClient* s_instance = nullptr;

// The user agent every transfer announces: the host's, once it has given one.
const std::string& userAgent() { return FDeviceInfo::GetUserAgent(); }

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// One running transfer. It owns its easy handle, header list and response, and takes
// itself off the multi handle when freed, so dropping the entry is always safe.
struct FHttpClient::Transfer {
    long id = 0;
    // Declared first so that it is freed after the easy handle that points at it.
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    std::unique_ptr<CURL, EasyDeleter> easy;
    stage::RefPtr<FHttpResponse> response;
    FAnswerPreparer prepare;
    CURLM* multi = nullptr;  // set while the easy handle is added to it
    char error[CURL_ERROR_SIZE] = {};
    std::size_t largest = 0;
    bool tooLarge = false;

    ~Transfer() { detach(); }
    void detach() {
        if (multi && easy) curl_multi_remove_handle(multi, easy.get());
        multi = nullptr;
    }
};

namespace {

// Appends what arrives to the response body; a body that would grow past its bound stops
// the transfer (libcurl fails it as a write error).
std::size_t writeData(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto* t = static_cast<FHttpClient::Transfer*>(transfer);
    std::vector<char>& bytes = t->response->getResponseData();
    const std::size_t n = size * count;
    if (n > t->largest - std::min(t->largest, bytes.size())) {
        t->tooLarge = true;
        return 0;
    }
    bytes.insert(bytes.end(), data, data + n);
    return n;
}

// A stopped oversized answer gives its memory back at once, not at the next large one.
void releaseBody(std::vector<char>& body) {
    std::vector<char>().swap(body);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Each form reads one information item only when libcurl reports it as that type, so a
// mismatched item leaves the field as it was instead of writing through a wrong pointer.
void fill_curlinfo_in(CURL* easy, CURLINFO item, std::string& out) {
    if ((item & CURLINFO_TYPEMASK) != CURLINFO_STRING) return;
    char* text = nullptr;
    if (curl_easy_getinfo(easy, item, &text) == CURLE_OK && text) out = text;
}

void fill_curlinfo_in(CURL* easy, CURLINFO item, long& out) {
    if ((item & CURLINFO_TYPEMASK) != CURLINFO_LONG) return;
    long value = 0;
    if (curl_easy_getinfo(easy, item, &value) == CURLE_OK) out = value;
}

// Sizes and speeds come as libcurl's wide integers; they are kept as doubles.
void fill_curlinfo_in(CURL* easy, CURLINFO item, double& out) {
    if ((item & CURLINFO_TYPEMASK) == CURLINFO_DOUBLE) {
        double value = 0;
        if (curl_easy_getinfo(easy, item, &value) == CURLE_OK) out = value;
    } else if ((item & CURLINFO_TYPEMASK) == CURLINFO_OFF_T) {
        curl_off_t value = 0;
        if (curl_easy_getinfo(easy, item, &value) == CURLE_OK) out = static_cast<double>(value);
    }
}

void fillResponseInfo(CURL* easy, FHttpResponseInfo& info) {
    fill_curlinfo_in(easy, CURLINFO_NAMELOOKUP_TIME, info.nameLookupTime);
    fill_curlinfo_in(easy, CURLINFO_CONNECT_TIME, info.connectTime);
    fill_curlinfo_in(easy, CURLINFO_APPCONNECT_TIME, info.tlsConnectTime);
    fill_curlinfo_in(easy, CURLINFO_PRETRANSFER_TIME, info.preTransferTime);
    fill_curlinfo_in(easy, CURLINFO_STARTTRANSFER_TIME, info.startTransferTime);
    fill_curlinfo_in(easy, CURLINFO_TOTAL_TIME, info.totalTime);
    fill_curlinfo_in(easy, CURLINFO_REDIRECT_TIME, info.redirectTime);
    fill_curlinfo_in(easy, CURLINFO_REDIRECT_COUNT, info.redirectCount);
    fill_curlinfo_in(easy, CURLINFO_FILETIME, info.fileTime);
    fill_curlinfo_in(easy, CURLINFO_SIZE_UPLOAD_T, info.bytesUploaded);
    fill_curlinfo_in(easy, CURLINFO_SIZE_DOWNLOAD_T, info.bytesDownloaded);
    fill_curlinfo_in(easy, CURLINFO_SPEED_UPLOAD_T, info.uploadSpeed);
    fill_curlinfo_in(easy, CURLINFO_SPEED_DOWNLOAD_T, info.downloadSpeed);
    fill_curlinfo_in(easy, CURLINFO_HEADER_SIZE, info.headerSize);
    fill_curlinfo_in(easy, CURLINFO_REQUEST_SIZE, info.requestSize);
    fill_curlinfo_in(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, info.downloadContentLength);
    fill_curlinfo_in(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, info.uploadContentLength);
    fill_curlinfo_in(easy, CURLINFO_PRIMARY_IP, info.primaryIp);
    fill_curlinfo_in(easy, CURLINFO_PRIMARY_PORT, info.primaryPort);
    fill_curlinfo_in(easy, CURLINFO_LOCAL_IP, info.localIp);
    fill_curlinfo_in(easy, CURLINFO_LOCAL_PORT, info.localPort);
}

template <class V>
bool set(CURL* easy, CURLoption option, V value) {
    return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

}  // namespace

FHttpClient* FHttpClient::getInstance() {
    if (!s_instance) s_instance = new FHttpClient(stage::Director::getInstance()->getScheduler());
    return s_instance;
}

FHttpClient* FHttpClient::getExistingInstance() { return s_instance; }

FHttpClient* FHttpClient::create(stage::Scheduler* scheduler) {
    if (!scheduler) return nullptr;
    auto* client = new FHttpClient(scheduler);
    client->autorelease();
    return client;
}

FHttpClient::FHttpClient(stage::Scheduler* scheduler)
    : scheduler_(scheduler), worker_(std::make_unique<FAnswerWorker>()) {
    scheduleDispatcher(true);
}

FHttpClient::~FHttpClient() {
    scheduler_->unscheduleAllForTarget(this);
    // Files promised to the worker are written; their replies have nobody left to tell.
    worker_.reset();
    ready_.clear();
    lazyFinalize();
}

bool FHttpClient::lazyInit() {
    if (multi_) return true;
    // Plain initialisation: the TLS back end must be ready for HTTPS addresses, which are
    // verified against the system's certificate store.
    if (!globalInit_) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        globalInit_ = true;
    }
    multi_ = curl_multi_init();
    if (!multi_) return false;
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(connectionCacheSize_));
    // HTTP/1 pipelining is a no-op in current libcurl; kept for builds that still have it.
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, 1L);
    running_.clear();
    return true;
}

void FHttpClient::lazyFinalize() {
    running_.clear();
    if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    if (globalInit_) {
        curl_global_cleanup();
        globalInit_ = false;
    }
}

void FHttpClient::setConnectionCacheSize(int size) {
    connectionCacheSize_ = size;
    if (multi_) curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(size));
}

std::size_t FHttpClient::largestAnswer(AnswerKind kind) {
    return kind == AnswerKind::Picture ? kLargestPicture : kLargestCallAnswer;
}

long FHttpClient::send(stage::HttpRequest* request, FAnswerPreparer prepare, AnswerKind kind) {
    if (!lazyInit() || !request) return 0;
    using Type = stage::HttpRequest::Type;
    bool post;
    switch (request->getRequestType()) {
    case Type::Get:
        post = false;
        break;
    case Type::Post:
        post = true;
        break;
    default:
        post = !request->getRequestData().empty();
        break;
    }
    Transfer* transfer = post ? processPostTask(request, kind) : processGetTask(request, kind);
    if (!transfer) return 0;
    transfer->prepare = std::move(prepare);
    resumeDispatcher();
    if (!scheduler_->isScheduled(kAdvanceKey, this)) {
        // Same lifetime rule as the dispatcher: held weakly, unscheduled by the destructor.
        scheduler_->schedule([this](float) { advanceTransfers(); }, this, 0.f, false, kAdvanceKey);
    }
    return transfer->id;
}

FHttpClient::Transfer* FHttpClient::processGetTask(stage::HttpRequest* request, AnswerKind kind) {
    return processTask(request, false, kind);
}

FHttpClient::Transfer* FHttpClient::processPostTask(stage::HttpRequest* request, AnswerKind kind) {
    return processTask(request, true, kind);
}

FHttpClient::Transfer* FHttpClient::processTask(stage::HttpRequest* request, bool post, AnswerKind kind) {
    auto t = std::make_unique<Transfer>();
    t->easy.reset(curl_easy_init());
    if (!t->easy) return nullptr;
    t->response = FHttpResponse::create(request);
    t->largest = largestAnswer(kind);
    if (!configureCURL(*t)) return nullptr;

    CURL* h = t->easy.get();
    for (const auto& line : request->getHeaders()) {
        curl_slist* list = curl_slist_append(t->headers.get(), line.c_str());
        if (!list) return nullptr;
        t->headers.release();
        t->headers.reset(list);
    }
    if (t->headers && !set(h, CURLOPT_HTTPHEADER, t->headers.get())) return nullptr;

    bool ok = set(h, CURLOPT_PRIVATE, t.get()) && set(h, CURLOPT_URL, request->getUrl().c_str()) &&
              set(h, CURLOPT_WRITEFUNCTION, writeData) && set(h, CURLOPT_WRITEDATA, t.get()) &&
              // An announced length beyond the bound fails before any byte is kept.
              set(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->largest));
    if (!ok) return nullptr;

    if (post) {
        const std::vector<char>& body = request->getRequestData();
        // libcurl copies the bytes, so the caller may reuse the request at once. The
        // pointer must not be null even for an empty body, or libcurl reads stdin.
        static const char kEmpty[] = "";
        ok = set(h, CURLOPT_POST, 1L) &&
             set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) &&
             set(h, CURLOPT_COPYPOSTFIELDS, body.empty() ? kEmpty : body.data());
        if (!ok) return nullptr;
    }

    if (curl_multi_add_handle(multi_, h) != CURLM_OK) return nullptr;
    t->multi = multi_;
    t->id = nextId_++;
    Transfer* raw = t.get();
    running_.emplace(raw->id, std::move(t));
    return raw;
}

bool FHttpClient::configureCURL(Transfer& transfer) {
    CURL* h = transfer.easy.get();
    // A new connection per transfer; never signals, since this runs on the main thread
    // next to the engine. Certificate verification keeps libcurl's defaults (on).
    return set(h, CURLOPT_ERRORBUFFER, transfer.error) && set(h, CURLOPT_TIMEOUT, static_cast<long>(timeout_)) &&
           set(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout_)) &&
           set(h, CURLOPT_LOW_SPEED_LIMIT, kNoProgressBytesPerSecond) &&
           set(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(noProgressTimeout_)) &&
           set(h, CURLOPT_FOLLOWLOCATION, 1L) && set(h, CURLOPT_USERAGENT, userAgent().c_str()) &&
           set(h, CURLOPT_FRESH_CONNECT, 1L) && set(h, CURLOPT_VERBOSE, 0L) && set(h, CURLOPT_NOSIGNAL, 1L) &&
           set(h, CURLOPT_TCP_KEEPALIVE, 1L)
#if LIBCURL_VERSION_NUM >= 0x075500
           // Addresses come from service answers: never let one reach a local file or
           // another protocol, directly or through a redirect.
           && set(h, CURLOPT_PROTOCOLS_STR, "http,https") && set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
#endif
        ;
}

void FHttpClient::cancel(long id) {
    // Freeing the entry takes the transfer off the multi handle; its response never
    // reaches the ready queue.
    running_.erase(id);
}

void FHttpClient::removeRequestId(long id) { running_.erase(id); }

void FHttpClient::prepareResponseCallBack(FHttpResponse* response, FAnswerPreparer prepare) {
    if (response && response->getHttpRequest() && response->getHttpRequest()->hasResponseCallback()) {
        if (prepare) startPreparation(response, prepare);
        ready_.emplace_back(response);
    }
    if (!ready_.empty() && isDispatcherPaused()) resumeDispatcher();
}

void FHttpClient::startPreparation(FHttpResponse* response, const FAnswerPreparer& prepare) {
    std::vector<char> body = std::move(response->getResponseData());
    response->getResponseData().clear();
    response->setPreparation(worker_->post<std::shared_ptr<FPreparedAnswer>>(
        [prepare, body = std::move(body)]() mutable { return prepare(std::move(body)); }));
}

void FHttpClient::releaseLater(std::shared_ptr<void> object) {
    if (!object) return;
    worker_->post([object = std::move(object)]() mutable { object.reset(); });
}

void FHttpClient::drainWork() { worker_->drain(); }

std::size_t FHttpClient::getWorkOutstanding() const { return worker_->getOutstandingCount(); }

void FHttpClient::doResponseCallBack(FHttpResponse* response) {
    if (!response) return;
    response->finishPreparation();
    stage::HttpRequest* request = response->getHttpRequest();
    if (request && request->hasResponseCallback()) request->invokeResponseCallback(this, response);
}

void FHttpClient::dispatchResponseHandle(float /*dt*/) {
    stage::RefPtr<FHttpClient> self(this);  // a callback may drop the last other reference

    if (!ready_.empty() && ready_.front()->isPreparationReady()) {
        // Taken off the queue first: the callback may queue or send more.
        stage::RefPtr<FHttpResponse> first = std::move(ready_.front());
        ready_.erase(ready_.begin());
        ++delivered_;
        doResponseCallBack(first.get());
    }

    // Replies of the work posted before the previous tick; what came later waits a tick.
    worker_->runRepliesThrough(workMark_);
    workMark_ = worker_->getPostedCount();

    int stillRunning = 0;
    if (multi_) curl_multi_perform(multi_, &stillRunning);
    if (stillRunning == 0 && ready_.empty() && worker_->getOutstandingCount() == 0) pauseDispatcher();
    if (multi_) collectFinished();
}

void FHttpClient::advanceTransfers() {
    if (multi_ && !running_.empty()) {
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        collectFinished();
    }
    if (running_.empty()) scheduler_->unschedule(kAdvanceKey, this);
}

void FHttpClient::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        // Found by handle rather than through the private pointer, so that a message
        // about a transfer that is no longer in the table is never followed.
        auto it = std::find_if(running_.begin(), running_.end(),
                               [easy](const auto& entry) { return entry.second->easy.get() == easy; });
        if (it == running_.end()) {
            curl_multi_remove_handle(multi_, easy);
            continue;
        }
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        removeRequestId(transfer->id);

        FHttpResponse* response = transfer->response.get();
        if (statistics_) fillResponseInfo(easy, response->getResponseInfo());
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response->setResponseCode(status);
        if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response->setErrorBuffer("the answer is larger than " + std::to_string(transfer->largest) + " bytes");
            releaseBody(response->getResponseData());
        } else if (result == CURLE_OK && status == 200) {
            response->setSucceed(true);
            if (transfer->prepare && response->getHttpRequest() && response->getHttpRequest()->hasResponseCallback())
                startPreparation(response, transfer->prepare);
        } else {
            // libcurl's text for the result, which is its "no error" for a clean transfer
            // that brought another status; callers look at the status for that case.
            response->setErrorBuffer(curl_easy_strerror(result));
        }
        prepareResponseCallBack(response);
        transfer.reset();
    }
}

bool FHttpClient::waitForActivity(int ms) {
    if (worker_->getBusyCount() > 0) return worker_->waitForIdle(ms);
    if (!multi_ || running_.empty()) return false;
    int ready = 0;
    if (curl_multi_poll(multi_, nullptr, 0, ms > 0 ? ms : 0, &ready) != CURLM_OK) return false;
    return ready > 0;
}

bool FHttpClient::isDispatcherPaused() const {
    return !scheduler_->isScheduled(kDispatchKey, this) || scheduler_->isTargetPaused(this);
}

void FHttpClient::pauseDispatcher() { scheduler_->pauseTarget(this); }

void FHttpClient::resumeDispatcher() {
    // A director reset drops every timer; the process-wide client outlives it.
    if (!scheduler_->isScheduled(kDispatchKey, this)) scheduleDispatcher(false);
    scheduler_->resumeTarget(this);
}

void FHttpClient::scheduleDispatcher(bool paused) {
    // The scheduler holds this client weakly and the destructor unschedules it, so the
    // tick never reaches a dead client.
    scheduler_->schedule([this](float dt) { dispatchResponseHandle(dt); }, this, kDispatchInterval, paused,
                         kDispatchKey);
}
