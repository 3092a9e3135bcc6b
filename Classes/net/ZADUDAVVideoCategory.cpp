/*
 * Asks for pages of video categories and of the videos in one category. As neither key holds the
 * access token, a page stored under one token also answers a call made with another.
 */
#include "Classes/net/ZADUDAVVideoCategory.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace VideoCategory {

long doListVideoCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                         int start, int rows) {
    // The list is asked for without a device or a category, so start and rows are the whole key
    // and the tag is empty.
    return Call::content("videoCategory/list?")
        .add("access_token", token)
        .add("start", start)
        .add("rows", rows)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, "", guardScene, std::move(callback),
              &DataManager::onListVideoCategoryDone);
}

long doListVideoByCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                           const std::string& token, const std::string& deviceCode, const std::string& categoryCode,
                           const std::string& sortType, int start, int rows) {
    // The sort type must be in the key: the same start and rows in another order hold different
    // videos.
    return Call::content("videoCategory/listVideo?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("categorycode", categoryCode)
        .add("sorttype", sortType)
        .add("start", start)
        .add("rows", rows)
        .key(deviceCode)
        .key(categoryCode)
        .key(sortType)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, categoryCode, guardScene, std::move(callback),
              &DataManager::onListVideoByCategoryDone);
}

}  // namespace VideoCategory
}  // namespace ZADUDAV
