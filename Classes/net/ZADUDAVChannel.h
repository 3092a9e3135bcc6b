#pragma once
// Channels and their programme guide. The list, the channel details and the guide are
// always asked of the service; the programme now playing is kept for 30 minutes per
// channel. The tag of every call but the list is the channel code.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Channel {

// "channel/list?&access_token=&devicecode=&sorttype=&start=&rows=".
long doGetChannelList(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                      const std::string& deviceCode, const std::string& sortType, const std::string& start,
                      const std::string& rows);

// "channel/query?&access_token=&devicecode=&channelcode=".
long doGetChannelQuery(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                       const std::string& deviceCode, const std::string& channelCode);

// "channel/queryepg?&access_token=&channelcode=&startdate=&enddate=", then
// "&filetype=" only when `fileType` is not empty. Dates are "YYYYMMDD".
long doGetChannelQueryEPG(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                          const std::string& channelCode, const std::string& startDate, const std::string& endDate,
                          const std::string& fileType);

// "channel/nowplaying?&access_token=&channelcode=", kept per channel.
long doGetChannelNowPlaying(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                            const std::string& token, const std::string& channelCode);

}  // namespace Channel
}  // namespace ZADUDAV
