/*
 * Asks for a single video, with the device and video codes as both parameters and key parts, so
 * that the same video asked for with another device code is stored separately and a new token
 * changes nothing.
 */
#include "Classes/net/ZADUDAVVideo.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Video {

long doGetVideo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                const std::string& deviceCode, const std::string& videoCode) {
    return Call::content("video/query?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("videocode", videoCode)
        .key(deviceCode)
        .key(videoCode)
        .send(refresh, kCatalogueCacheMinutes, videoCode, guardScene, std::move(callback),
              &DataManager::onGetVideoDone);
}

}  // namespace Video
}  // namespace ZADUDAV
