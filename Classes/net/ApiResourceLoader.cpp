/*
 * Builds the resizer URL for a catalogue picture and fills a sprite from the image store, or else
 * starts or joins a download through CCResourceLoader. The callback is used only on the download
 * path.
 */
#include "Classes/net/ApiResourceLoader.h"

#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ServiceSettings.h"

namespace {

const char kResizePath[] = "image/resize?";

const std::string& contentApiBaseUrl() { return ServiceSettings::get().ContentApiBaseUrl; }

}  // namespace

std::string ApiResourceLoader::GetImageUrl(const std::string& accessToken, const std::string& imageCode, int width,
                                           int height) {
    return contentApiBaseUrl() + kResizePath + "&access_token=" + FUtils::Codec::URLEncoded(accessToken) +
           "&imagecode=" + FUtils::Codec::URLEncoded(imageCode) + "&width=" + std::to_string(width) +
           "&height=" + std::to_string(height);
}

long ApiResourceLoader::doGetSpriteImage(bool /*refresh*/, stage::Ref* guardScene, ResourceCallback callback,
                                         stage::Node* node, int index, const std::string& extra,
                                         const std::string& accessToken, const std::string& imageCode, int width,
                                         int height) {
    // An item without a picture keeps its placeholder; there is nothing to ask for.
    if (imageCode.empty()) return 0;
    CallbackValue value(node, imageCode, std::string(), index, extra);
    // The lookup rewrites value.key from the image code to the store entry and fills value.path
    // even on a miss. Code "a.png" at 100 x 50 is hashed as "a.png,100,50" and keeps ".png"; the
    // token plays no part, so a new one still finds the file.
    if (CCResourceLoader::existExternalStorage(value.key, width, height, value.path)) {
        CCResourceLoader::SetImage(node, value.path, false);
        return 0;
    }
    const std::string url = GetImageUrl(accessToken, imageCode, width, height);
    // QVLog masks the token.
    if (CCResourceLoader::s_bShowLog) QVLog("doGetSpriteImage: %s", url.c_str());
    // Needs the path set by the lookup: it is where the body is written and what joins requests
    // for one file.
    return CCResourceLoader::doDownloadFileTask(url, guardScene, std::move(callback), value);
}
