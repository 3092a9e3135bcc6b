#include "Classes/net/ZADUDAVShelf.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Shelf {

long doListCategoryByShelf(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                           const std::string& token) {
    // Nothing but the token is sent, so there is nothing to tell one stored list from another and
    // no key part is named.
    return Call::content("shelfCategory/list?")
        .add("access_token", token)
        .send(refresh, kCatalogueCacheMinutes, "", guardScene, std::move(callback),
              &DataManager::onListCategoryByShelfDone);
}

long doListVideoByShelf(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                        const std::string& deviceCode, const std::string& shelfCode, int start, int rows) {
    return Call::content("shelf/listVideo?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("shelfcode", shelfCode)
        .add("start", start)
        .add("rows", rows)
        .key(deviceCode)
        .key(shelfCode)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, shelfCode, guardScene, std::move(callback),
              ApiParser::readingAhead(&VideoPage::read, &DataManager::onListVideoByShelfRead));
}

long doListShelfByCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                           const std::string& token, const std::string& deviceCode, const std::string& categoryCode,
                           int start, int rows) {
    // The category comes before the device here, and the device is not part of the key.
    return Call::content("shelfCategory/listShelf?")
        .add("access_token", token)
        .add("categorycode", categoryCode)
        .add("devicecode", deviceCode)
        .add("start", start)
        .add("rows", rows)
        .key(categoryCode)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, categoryCode, guardScene, std::move(callback),
              &DataManager::onListShelfByCategoryDone);
}

long doListVideoByType(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                       const std::string& typeCode, const std::string& deviceCode, int start, int rows) {
    // The device is sent but is not a key part, so type, start and rows alone select the stored
    // page. Type "a" with start 0 and rows 10 is one entry whatever the device code.
    return Call::content("type/listVideo?")
        .add("access_token", token)
        .add("typecode", typeCode)
        .add("devicecode", deviceCode)
        .add("start", start)
        .add("rows", rows)
        .key(typeCode)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, typeCode, guardScene, std::move(callback),
              &DataManager::onListVideoByTypeDone);
}

long doListNewsImage(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                     const std::string& deviceCode, int start, int rows) {
    // The path alone asks for images, so there is no code to send or to use as a tag. Start 0 with
    // rows 10 and start 10 with rows 10 are separate entries.
    return Call::content("type/listImage?")
        .add("access_token", token)
        .add("devicecode", deviceCode)
        .add("start", start)
        .add("rows", rows)
        .key(start)
        .key(rows)
        .send(refresh, kCatalogueCacheMinutes, "", guardScene, std::move(callback),
              &DataManager::onListNewsImageDone);
}

}  // namespace Shelf
}  // namespace ZADUDAV
