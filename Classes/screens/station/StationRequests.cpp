/*
 * Maps each list a station screen asks for onto one ZADUDAV call and fills in the arguments the
 * screens share. Nothing is kept between calls: the token and device code are read from the data
 * manager as each request is made, so a call repeated after the token changes carries the new one.
 * Without a data manager a function returns 0 and drops the callback uncalled, so a caller waiting
 * on that callback has to look at the result.
 */
#include "Classes/screens/station/StationRequests.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVEpisode.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "Classes/net/ZADUDAVVideoCategory.h"

namespace {

constexpr int kStart = 1;
// No function here asks for a second page, so entries past the first 1000 are never requested.
constexpr int kRows = 1000;
constexpr char kSortType[] = "01";

}  // namespace

namespace StationRequests {

// Same service call as the free zone; the shelf code alone decides which list comes back.
long hotList(stage::Ref* guardScene, ApiResultCallback callback) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::Shelf::doListVideoByShelf(false, guardScene, std::move(callback), dm->m_strAccessToken,
                                              dm->getApiDeviceCode(), kHotShelf, kStart, kRows);
}

long freeZone(stage::Ref* guardScene, ApiResultCallback callback) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::Shelf::doListVideoByShelf(false, guardScene, std::move(callback), dm->m_strAccessToken,
                                              dm->getApiDeviceCode(), kFreeShelf, kStart, kRows);
}

long videosOfCategory(stage::Ref* guardScene, ApiResultCallback callback, const std::string& categoryCode) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::VideoCategory::doListVideoByCategory(false, guardScene, std::move(callback), dm->m_strAccessToken,
                                                         dm->getApiDeviceCode(), categoryCode, kSortType, kStart,
                                                         kRows);
}

// Unlike the other requests here, this one sends no device code.
long episodesOfCategory(stage::Ref* guardScene, ApiResultCallback callback, const std::string& categoryCode) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::Episode::doListEpisodeByCategory(false, guardScene, std::move(callback), dm->m_strAccessToken,
                                                     categoryCode, kStart, kRows);
}

// The type code goes before the device code here, while the category and episode video calls take
// the device code first. Keep the order when copying a call.
long videosOfType(stage::Ref* guardScene, ApiResultCallback callback, const std::string& typeCode) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::Shelf::doListVideoByType(false, guardScene, std::move(callback), dm->m_strAccessToken, typeCode,
                                             dm->getApiDeviceCode(), kStart, kRows);
}

long videosOfEpisode(stage::Ref* guardScene, ApiResultCallback callback, const std::string& episodeCode) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::Episode::doListVideoByEpisode(false, guardScene, std::move(callback), dm->m_strAccessToken,
                                                  dm->getApiDeviceCode(), episodeCode, kStart, kRows);
}

long newsImages(stage::Ref* guardScene, ApiResultCallback callback) {
    DataManager* dm = DataManager::GetSingletonPtr();
    if (!dm) return 0;
    return ZADUDAV::Shelf::doListNewsImage(false, guardScene, std::move(callback), dm->m_strAccessToken,
                                           dm->getApiDeviceCode(), kStart, kRows);
}

}  // namespace StationRequests
