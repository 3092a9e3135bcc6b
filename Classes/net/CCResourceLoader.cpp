#include "Classes/net/CCResourceLoader.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FDownloadedPicture.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FHttpResponse.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/net/HttpRequest.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

bool CCResourceLoader::s_bShowLog = false;

namespace {

// Longer "extensions" are parts of a code, not a file type.
constexpr std::size_t kMaxExtension = 8;

bool isPlainExtension(const std::string& ext) {
    if (ext.empty() || ext.size() > kMaxExtension) return false;
    for (unsigned char c : ext)
        if (!std::isalnum(c)) return false;
    return true;
}

// The index member of a stored file: its path relative to W, or "" when it lies
// elsewhere.
std::string entryNameOf(const std::string& path) {
    const std::string writable = stage::FileUtils::getInstance().getWritablePath();
    if (path.size() <= writable.size() || path.compare(0, writable.size(), writable) != 0) return std::string();
    return path.substr(writable.size());
}

// Lists a stored file for 14 days, lets the host turn a GIF into a PNG and puts the
// texture made ahead in place of any decoded from an earlier file of this name.
void fileStored(const FDownloadedPicture& picture, const CallbackValue& value, std::size_t bytes) {
    const std::string entry = entryNameOf(value.path);
    if (!entry.empty()) {
        const std::time_t now = FClock::now();
        TaskDataCache::SaveCacheInfoLater(entry, now, now + CCResourceLoader::kStoreSeconds);
    }
    if (CCResourceLoader::s_bShowLog)
        QVLog("ResourceLoader::onDownloadFileTaskDone: (%d).%d bytes", value.index, static_cast<int>(bytes));
    if (picture.kind == FDownloadedPicture::Kind::Gif)
        HostBridge::current().callVoid(HostMethods::kDoGifConverPng, {value.path});
    stage::Texture2D* texture =
        picture.surface ? stage::Texture2D::createWithRendererCache(picture.width, picture.height, picture.hasAlpha,
                                                                     picture.surface, value.path)
                        : nullptr;
    // Without one (a GIF), the next sprite decodes the file as the host left it.
    stage::TextureCache::getInstance().setTextureForKey(value.path, texture);
}

}  // namespace

// -- CallbackRawPackage -------------------------------------------------------------------

CCResourceLoader::CallbackRawPackage::CallbackRawPackage(stage::Ref* guardScene, ResourceCallback callback,
                                                         CallbackValue value)
    : m_guardScene(guardScene),
      m_bGuarded(guardScene != nullptr),
      m_callback(std::move(callback)),
      m_value(std::move(value)) {}

CCResourceLoader::CallbackRawPackage::~CallbackRawPackage() = default;

bool CCResourceLoader::CallbackRawPackage::isGuardRunning() const {
    if (!m_bGuarded) return true;
    const stage::Ref* guard = m_guardScene.get();
    return guard && guard == stage::Director::getInstance()->getRunningScene();
}

bool CCResourceLoader::CallbackRawPackage::doCallback(bool ok) {
    if (!isGuardRunning()) return false;
    return m_callback.invoke(ok, m_value);
}

// -- ResponseRawPackage -------------------------------------------------------------------

CCResourceLoader::ResponseRawPackage::ResponseRawPackage(std::unique_ptr<CallbackRawPackage> package)
    : m_package(std::move(package)) {}

CCResourceLoader::ResponseRawPackage::~ResponseRawPackage() = default;

CCResourceLoader::ResponseRawPackage* CCResourceLoader::ResponseRawPackage::create(
    std::unique_ptr<CallbackRawPackage> package) {
    auto* responder = new ResponseRawPackage(std::move(package));
    responder->autorelease();
    return responder;
}

void CCResourceLoader::ResponseRawPackage::onRequestCompleted(FHttpClient* client, FHttpResponse* response) {
    // The map holds this object; it must outlive its own removal and the callbacks.
    stage::RefPtr<ResponseRawPackage> self(this);
    std::unique_ptr<CallbackRawPackage> package = std::move(m_package);
    if (!package) return;
    const CallbackValue& value = package->getValue();
    // Taken out before anyone is called: a requester that asks for the same file again
    // from its callback starts a download of its own instead of joining a finished one.
    Download download = takeDownload(value.path, this);

    DataBaseManager* manager = DataBaseManager::s_DataBaseManager;
    if (client && response && client->isStatisticsEnabled() && manager)
        manager->setResponseInfo(response->getResponseInfo());

    bool ok = false;
    const stage::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    const std::string url = request ? request->getUrl() : std::string();
    if (response && response->isSucceed()) {
        // Decoded and stored on the answer worker when the download asked for that.
        FDownloadedPicture local;
        auto* picture = dynamic_cast<FDownloadedPicture*>(response->getPrepared());
        if (!picture) {
            local = FDownloadedPicture::prepare(response->getResponseData(), value.path);
            picture = &local;
        }
        if (picture->kind == FDownloadedPicture::Kind::Rejected) {
            // QVLog masks the token in the URL.
            QVLog("ResourceLoader::onDownloadFileTaskNotPicture: (%d)%s",
                  static_cast<int>(response->getResponseData().size()), url.c_str());
        } else if (picture->stored) {
            fileStored(*picture, value, response->getResponseData().size());
            ok = true;
        } else {
            QVLog("ResourceLoader::SaveFileFail: %s", value.path.c_str());
        }
    } else {
        const long status = response ? response->getResponseCode() : 0;
        QVLog("ResourceLoader::onDownloadFileTaskFail: (%d)%s", static_cast<int>(status), url.c_str());
    }

    if (ok) {
        mapFailedAt().erase(value.path);
    } else {
        mapFailedAt()[value.path] = appTime();
    }

    // Every requester is checked against its own guard scene and target, so a view that
    // has left is skipped while the others that waited for the same file still get it.
    package->doCallback(ok);
    for (auto& waiting : download.waiting) waiting->doCallback(ok);
}

// -- The store ----------------------------------------------------------------------------

std::string CCResourceLoader::GetFileExtnameFromUrl(const std::string& url) {
    std::string rest = url.substr(0, url.rfind('?'));
    const std::size_t slash = rest.rfind('/');
    if (slash != std::string::npos) rest.erase(0, slash + 1);
    const std::size_t dot = rest.rfind('.');
    return dot == std::string::npos ? std::string() : rest.substr(dot + 1);
}

std::string CCResourceLoader::GetStoredFileName(const std::string& imageCode, int width, int height) {
    std::string source = imageCode;
    if (width > 0 && height > 0) {
        char size[32];
        std::snprintf(size, sizeof(size), ",%d,%d", width, height);
        source += size;
    }
    std::string name = FUtils::Codec::md5(source);
    // Codes come from the service: an "extension" that is not a plain word (a path, a
    // query, "..") must not become part of a file name.
    const std::string ext = GetFileExtnameFromUrl(imageCode);
    if (isPlainExtension(ext)) name += "." + ext;
    return name;
}

bool CCResourceLoader::existExternalStorage(std::string& key, int width, int height, std::string& path) {
    const std::string name = GetStoredFileName(key, width, height);
    path = TaskDataCache::GetFilePath(kStoreFolder, name, true, true);
    key = std::string(kStoreFolder) + TaskDataCache::GetPathSeparator() + name;
    return TaskDataCache::ExistFilePath(path);
}

bool CCResourceLoader::SetImage(stage::Node* node, const std::string& path, bool nine) {
    if (!node || path.empty()) return false;
    if (nine) {
        auto* sprite = dynamic_cast<stage::Scale9Sprite*>(node);
        return sprite && sprite->initWithFile(path);
    }
    auto* sprite = dynamic_cast<stage::Sprite*>(node);
    return sprite && sprite->initWithFile(path);
}

// -- Downloads ----------------------------------------------------------------------------

std::map<std::string, CCResourceLoader::Download>& CCResourceLoader::mapCallbackQueue() {
    static std::map<std::string, Download> s_queue;
    return s_queue;
}

std::map<std::string, double>& CCResourceLoader::mapFailedAt() {
    static std::map<std::string, double> s_failedAt;
    return s_failedAt;
}

double CCResourceLoader::appTime() { return stage::Director::getInstance()->getAppTime(); }

std::size_t CCResourceLoader::GetDownloadCount() { return mapCallbackQueue().size(); }

std::size_t CCResourceLoader::GetWaitingCount(const std::string& path) {
    auto& queue = mapCallbackQueue();
    auto it = queue.find(path);
    return it == queue.end() ? 0 : it->second.waiting.size();
}

void CCResourceLoader::ClearQueue() {
    // Moved out first: freeing a requester may release objects whose destructors ask
    // for pictures.
    mapFailedAt().clear();
    std::map<std::string, Download> dropped;
    dropped.swap(mapCallbackQueue());
    // A responder may live a little longer (the autorelease pool may hold it); its
    // requester must not be called then.
    for (auto& entry : dropped)
        if (entry.second.responder) entry.second.responder->clearRequestCallBack();
}

CCResourceLoader::Download CCResourceLoader::takeDownload(const std::string& path,
                                                          const ResponseRawPackage* responder) {
    auto& queue = mapCallbackQueue();
    auto it = queue.find(path);
    if (it == queue.end() || it->second.responder.get() != responder) return Download();
    Download taken = std::move(it->second);
    queue.erase(it);
    return taken;
}

bool CCResourceLoader::existSameRequest(const std::string& path, std::unique_ptr<CallbackRawPackage>& package) {
    auto& queue = mapCallbackQueue();
    auto it = queue.find(path);
    if (it == queue.end()) {
        queue.emplace(path, Download());
        return false;
    }
    if (package) it->second.waiting.push_back(std::move(package));
    return true;
}

long CCResourceLoader::doDownloadFileTask(const std::string& url, stage::Ref* guardScene, ResourceCallback callback,
                                          const CallbackValue& value) {
    if (value.path.empty()) {
        QVLog("ResourceLoader::doDownloadFileTaskFail: no path for %s", url.c_str());
        return 0;
    }
    // A service that keeps failing is not asked for the same picture on every layout.
    const auto failed = mapFailedAt().find(value.path);
    if (failed != mapFailedAt().end() && mapCallbackQueue().count(value.path) == 0) {
        const double since = appTime() - failed->second;
        if (since >= 0 && since < kRetryPause) return 0;
    }
    auto package = std::make_unique<CallbackRawPackage>(guardScene, std::move(callback), value);
    if (existSameRequest(value.path, package)) return 0;

    CallbackRawPackage* first = package.get();
    ResponseRawPackage* responder = ResponseRawPackage::create(std::move(package));
    // The map keeps the responder (the request names it weakly) until its answer.
    mapCallbackQueue()[value.path].responder = responder;

    stage::RefPtr<stage::HttpRequest> request(stage::HttpRequest::create());
    request->setRequestType(stage::HttpRequest::Type::Get);
    request->setUrl(url);
    request->setResponseCallback(responder, &ResponseRawPackage::onRequestCompleted);
    request->setUserData(first);

    const long id = FHttpClient::getInstance()->send(request.get(), FDownloadedPicture::preparer(value.path),
                                                     FHttpClient::AnswerKind::Picture);
    if (id == 0) {
        // Never answered: the path must not stay marked as downloading.
        QVLog("ResourceLoader::doDownloadFileTaskFail: %s", url.c_str());
        takeDownload(value.path, responder);
        mapFailedAt()[value.path] = appTime();
    }
    return id;
}
