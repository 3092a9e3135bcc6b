#pragma once
// Stream addresses and the two remote configuration files.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Media {

// "streaming/queryurl?&access_token=&devicecode=&protocol=&mediatype=&filekey=&channelcode=
// &urltype=&bitrate=&cuid=&csid=&regdevicecode=&regdevicename=", csid being the signed-in
// user's. Never cached; tagged with the channel code. A request that names a channel is
// filed as the live stream, any other as the opened video's. `regDeviceName` comes
// percent-encoded already and goes out as it is.
long doGetMediaUrl(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                   const std::string& deviceCode, const std::string& protocol, const std::string& mediaType,
                   const std::string& fileKey, const std::string& channelCode, const std::string& urlType,
                   const std::string& bitrate, const std::string& cuid, const std::string& regDeviceCode,
                   const std::string& regDeviceName);

// The remote properties file (ConfigPropertiesUrl), always fetched anew and kept directly
// in the writable folder under its file name; only the data manager sees the answer.
long doGetMovieSetting();

// The type configuration file (TypeConfUrl), fetched and kept the same way.
long doGetListMovieCategory();

}  // namespace Media
}  // namespace ZADUDAV
