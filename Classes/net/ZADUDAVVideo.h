#pragma once
// One video's record, kept for 30 minutes.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Video {

// "video/query?&access_token=&devicecode=&videocode=", tagged with the video code; the
// data manager makes the matching record the opened video.
long doGetVideo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                const std::string& deviceCode, const std::string& videoCode);

}  // namespace Video
}  // namespace ZADUDAV
