#include "Classes/net/ZADUDAVMedia.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Media {

namespace {

// A configuration file is stored under its own name, outside the "data" folder, and is
// also its tag.
long fetchConfigFile(const std::string& url, ApiParser parser) {
    // Without a URL no task is made and the caller gets 0.
    if (url.empty()) {
        QVLog("no configuration file URL");
        return 0;
    }
    // For "conf/type.json" the slash is at 4 and the name is "type.json". With no slash, npos + 1
    // wraps to 0 and the whole text is the name. Anything after the last slash stays in it, a
    // query string included.
    const std::string name = url.substr(url.find_last_of('/') + 1);
    return ApiBaseTaskHelper::PrepareTask(true, kCatalogueCacheMinutes, name, url, name, std::string(), nullptr, true,
                                          std::string(), nullptr, nullptr, std::move(parser));
}

}  // namespace

long doGetMediaUrl(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                   const std::string& deviceCode, const std::string& protocol, const std::string& mediaType,
                   const std::string& fileKey, const std::string& channelCode, const std::string& urlType,
                   const std::string& bitrate, const std::string& cuid, const std::string& regDeviceCode,
                   const std::string& regDeviceName) {
    ApiParser parser = channelCode.empty() ? ApiParser(&DataManager::onGetMediaUrlDone)
                                           : ApiParser(&DataManager::onGetLiveUrlDone);
    return Call::content("streaming/queryurl?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("protocol", protocol)
        .add("mediatype", mediaType)
        .add("filekey", fileKey)
        .add("channelcode", channelCode)
        .add("urltype", urlType)
        .add("bitrate", bitrate)
        .add("cuid", cuid)
        .add("csid", signedInCsid())
        .add("regdevicecode", regDeviceCode)
        .addEscaped("regdevicename", regDeviceName)
        .key(cuid)
        .key(urlType)
        .key(channelCode)
        .send(refresh, 0, channelCode, guardScene, std::move(callback), std::move(parser));
}

long doGetMovieSetting() {
    return fetchConfigFile(ServiceSettings::get().ConfigPropertiesUrl, &DataManager::onGetMovieSettingDone);
}

long doGetListMovieCategory() {
    return fetchConfigFile(ServiceSettings::get().TypeConfUrl, &DataManager::onGetListMovieCategoryDone);
}

}  // namespace Media
}  // namespace ZADUDAV
