#pragma once
// Episodes (series) of a category and the videos of one episode, kept for 30 minutes.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Episode {

// "episode/listvideo?&access_token=&devicecode=&episodecode=&start=&rows=", tagged with
// the episode code.
long doListVideoByEpisode(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                          const std::string& deviceCode, const std::string& episodeCode, int start, int rows);

// "episodeCategory/listEpisode?&access_token=&categorycode=&start=&rows=", tagged with the
// category code.
long doListEpisodeByCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                             const std::string& token, const std::string& categoryCode, int start, int rows);

}  // namespace Episode
}  // namespace ZADUDAV
