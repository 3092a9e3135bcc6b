/*
 * Asks for one page of videos or of episodes. Both functions send the access token but leave it
 * out of the key, so a stored page outlives a change of token. What selects the page goes into the
 * query and again into the key, and the two lists have to be kept in step.
 */
#include "Classes/net/ZADUDAVEpisode.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Episode {

long doListVideoByEpisode(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                          const std::string& deviceCode, const std::string& episodeCode, int start, int rows) {
    // Start 0 with rows 20 and start 20 with rows 20 are two entries, as are equal pages for two
    // devices.
    return Call::content("episode/listvideo?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("episodecode", episodeCode)
        .add("start", start)
        .add("rows", rows)
        .key(deviceCode)
        .key(episodeCode)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, episodeCode, guardScene, std::move(callback),
              &DataManager::onListVideoByEpisodeDone);
}

long doListEpisodeByCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                             const std::string& token, const std::string& categoryCode, int start, int rows) {
    // No device is sent, so none belongs in the key.
    return Call::content("episodeCategory/listEpisode?")
        .add("access_token", token)
        .add("categorycode", categoryCode)
        .add("start", start)
        .add("rows", rows)
        .key(categoryCode)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, categoryCode, guardScene, std::move(callback),
              &DataManager::onListEpisodeByCategoryDone);
}

}  // namespace Episode
}  // namespace ZADUDAV
