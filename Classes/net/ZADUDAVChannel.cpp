#include "Classes/net/ZADUDAVChannel.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Channel {

long doGetChannelList(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                      const std::string& deviceCode, const std::string& sortType, const std::string& start,
                      const std::string& rows) {
    return Call::content("channel/list?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("sorttype", sortType)
        .add("start", start)
        .add("rows", rows)
        .send(refresh, 0, "", guardScene, std::move(callback), &DataManager::onGetChannelListDone);
}

long doGetChannelQuery(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                       const std::string& deviceCode, const std::string& channelCode) {
    return Call::content("channel/query?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("channelcode", channelCode)
        .send(refresh, 0, channelCode, guardScene, std::move(callback), &DataManager::onGetChannelQueryDone);
}

long doGetChannelQueryEPG(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                          const std::string& channelCode, const std::string& startDate, const std::string& endDate,
                          const std::string& fileType) {
    return Call::content("channel/queryepg?")
        .add("access_token", token)
        .add("channelcode", channelCode)
        .add("startdate", startDate)
        .add("enddate", endDate)
        .addIfNotEmpty("filetype", fileType)
        .send(refresh, 0, channelCode, guardScene, std::move(callback), &DataManager::onGetChannelQueryEPGDone);
}

long doGetChannelNowPlaying(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                            const std::string& token, const std::string& channelCode) {
    return Call::content("channel/nowplaying?")
        .add("access_token", token)
        .add("channelcode", channelCode)
        .key(channelCode)
        .send(refresh, kCatalogueCacheMinutes, channelCode, guardScene, std::move(callback),
              &DataManager::onGetChannelNowPlayingDone);
}

}  // namespace Channel
}  // namespace ZADUDAV
