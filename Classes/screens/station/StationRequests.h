#pragma once
// The catalogue list requests of the station screens, each with the parameters every
// screen sends: the data manager's access token and device code, start 1 and 1000 rows
// (everything in one answer), a cached answer allowed. Each returns the transfer id, 0
// when nothing was sent.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace StationRequests {

// Shelf codes of the hot list and the free zone.
inline constexpr char kHotShelf[] = "sh000003";
inline constexpr char kFreeShelf[] = "sh000001";

long hotList(stage::Ref* guardScene, ApiResultCallback callback);
long freeZone(stage::Ref* guardScene, ApiResultCallback callback);
// The videos of a category, sort type "01".
long videosOfCategory(stage::Ref* guardScene, ApiResultCallback callback, const std::string& categoryCode);
long episodesOfCategory(stage::Ref* guardScene, ApiResultCallback callback, const std::string& categoryCode);
long videosOfType(stage::Ref* guardScene, ApiResultCallback callback, const std::string& typeCode);
long videosOfEpisode(stage::Ref* guardScene, ApiResultCallback callback, const std::string& episodeCode);
long newsImages(stage::Ref* guardScene, ApiResultCallback callback);

}  // namespace StationRequests
