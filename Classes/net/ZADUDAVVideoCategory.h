#pragma once
// Video categories and the videos of one category, kept for 30 minutes.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace VideoCategory {

// "videoCategory/list?&access_token=&start=&rows=".
long doListVideoCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                         int start, int rows);

// "videoCategory/listVideo?&access_token=&devicecode=&categorycode=&sorttype=&start=&rows=",
// tagged with the category code.
long doListVideoByCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                           const std::string& token, const std::string& deviceCode, const std::string& categoryCode,
                           const std::string& sortType, int start, int rows);

}  // namespace VideoCategory
}  // namespace ZADUDAV
