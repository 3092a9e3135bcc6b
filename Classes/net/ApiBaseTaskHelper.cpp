#include "Classes/net/ApiBaseTaskHelper.h"

#include <algorithm>
#include <utility>

#include "Classes/net/CallbackPackage.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FHttpResponse.h"
#include "Classes/net/FParsedAnswer.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ResponsePackage.h"
#include "Classes/net/TaskDataCache.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

bool ApiBaseTaskHelper::s_bShowLog = false;

namespace {

// Sends the request of a pending task. A request that cannot be started is never
// answered, so its task leaves the list at once instead of waiting forever.
long sendTask(stage::HttpRequest* request, CallbackPackage* task) {
    // The answer is parsed, and written where it may be kept, off the main thread.
    const std::string entryPath = TaskDataCache::PrepareEntryPath(task->getFolder(), task->getCacheKey());
    const long id = FHttpClient::getInstance()->send(
        request, FParsedAnswer::preparer(task->isParseJson(), entryPath, task->getParser().aheadReader()));
    if (id == 0) {
        QVLog("doRequestFail: %s", request->getUrl().c_str());
        ApiBaseTaskHelper::TakePending(task);
        return 0;
    }
    task->setTransferId(id);
    return id;
}

}  // namespace

void ApiBaseTaskHelper::InitCacheInfo() { TaskDataCache::LoadCacheInfo(); }

// A function-local static is built on first use, so the list exists even when a task is issued
// during static initialisation.
std::vector<std::unique_ptr<CallbackPackage>>& ApiBaseTaskHelper::pending() {
    static std::vector<std::unique_ptr<CallbackPackage>> s_pending;
    return s_pending;
}

std::size_t ApiBaseTaskHelper::GetPendingCount() { return pending().size(); }

std::unique_ptr<CallbackPackage> ApiBaseTaskHelper::TakePending(const CallbackPackage* package) {
    auto& list = pending();
    // Compares addresses without reading through `package`, so a pointer whose task has already
    // left the list simply yields null. On a match, ownership passes to the caller.
    auto it = std::find_if(list.begin(), list.end(), [package](const auto& p) { return p.get() == package; });
    if (!package || it == list.end()) return nullptr;
    std::unique_ptr<CallbackPackage> taken = std::move(*it);
    list.erase(it);
    return taken;
}

bool ApiBaseTaskHelper::CancelTask(long transferId) {
    if (transferId == 0) return false;
    auto& list = pending();
    auto it = std::find_if(list.begin(), list.end(),
                           [transferId](const auto& p) { return p->getTransferId() == transferId; });
    if (it == list.end()) return false;
    // Never makes a client: at the end of the process it may be gone before the views.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->cancel(transferId);
    // Moved out first, as in ClearPending.
    std::unique_ptr<CallbackPackage> dropped = std::move(*it);
    list.erase(it);
    return true;
}

void ApiBaseTaskHelper::ClearPending() {
    // Moved out first: freeing a package may release objects whose destructors issue tasks.
    std::vector<std::unique_ptr<CallbackPackage>> dropped;
    // The packages are freed when `dropped` goes out of scope; by then the pending list is empty
    // and usable, and tasks issued meanwhile stay in it.
    dropped.swap(pending());
}

std::unique_ptr<CallbackPackage> ApiBaseTaskHelper::PackageRequest(
    stage::HttpRequest* request, unsigned cacheMinutes, const std::string& url, const std::string& tag,
    const std::string& cacheKey, const std::string& postData, const std::vector<std::string>* headers, bool parseJson,
    const std::string& folder, stage::Ref* guardScene, ApiResultCallback callback, ApiParser parser) {
    if (!request) return nullptr;
    request->setUrl(url);
    // The body decides the method: empty post data makes a GET, anything else a POST.
    if (postData.empty()) {
        request->setRequestType(stage::HttpRequest::Type::Get);
        request->setRequestData(nullptr, 0);
    } else {
        request->setRequestType(stage::HttpRequest::Type::Post);
        request->setRequestData(postData);
    }

    ResponsePackage* responder = ResponsePackage::create();
    request->setResponseCallback(responder, &ResponsePackage::onRequestCompleted);
    auto package = std::make_unique<CallbackPackage>(guardScene, std::move(callback), std::move(parser), cacheKey,
                                                     folder, parseJson, cacheMinutes);
    // The request names its responder weakly; the package keeps it alive.
    package->setResponder(responder);
    // A plain pointer to the heap object; moving the unique_ptr into the pending list does not
    // change that address.
    request->setUserData(package.get());

    if (headers && !headers->empty()) request->setHeaders(*headers);
    if (!tag.empty()) request->setTag(tag);
    return package;
}

long ApiBaseTaskHelper::PrepareTask(bool refresh, unsigned cacheMinutes, const std::string& key,
                                    const std::string& url, const std::string& tag, const std::string& postData,
                                    const std::vector<std::string>* headers, bool parseJson,
                                    const std::string& folder, stage::Ref* guardScene, ApiResultCallback callback,
                                    ApiParser parser) {
    // The log masks token and password values.
    if (s_bShowLog) QVLog("doRequest: %s", url.c_str());

    stage::RefPtr<stage::HttpRequest> request(stage::HttpRequest::create());
    std::unique_ptr<CallbackPackage> package =
        PackageRequest(request.get(), cacheMinutes, url, tag, cacheMinutes != 0 ? key : std::string(), postData,
                       headers, parseJson, folder, guardScene, std::move(callback), std::move(parser));
    CallbackPackage* task = package.get();
    pending().push_back(std::move(package));

    if (refresh || cacheMinutes == 0) {
        TaskDataCache::RemoveCacheFile(folder, key);
        return sendTask(request.get(), task);
    }

    std::string cached;
    if (!TaskDataCache::InquireRequest(folder, key, cached)) return sendTask(request.get(), task);

    // Served like a network answer, on a later tick; it is not stored again.
    task->setCacheKey(std::string());
    FHttpResponse* response = FHttpResponse::create(request.get());
    response->setSucceed(true);
    response->setResponseCode(200);
    response->setResponseData(std::vector<char>(cached.begin(), cached.end()));
    FHttpClient::getInstance()->prepareResponseCallBack(
        response, FParsedAnswer::preparer(task->isParseJson(), "", task->getParser().aheadReader()));
    return 0;
}
