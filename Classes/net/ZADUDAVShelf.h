#pragma once
// Shelves: the category shelf, the videos of a shelf, the shelves of a category (the
// promotions), the videos of a movie type and the news images. All kept for 30 minutes.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Shelf {

// "shelfCategory/list?&access_token=".
long doListCategoryByShelf(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                           const std::string& token);

// "shelf/listVideo?&access_token=&devicecode=&shelfcode=&start=&rows=", tagged with the shelf
// code.
long doListVideoByShelf(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                        const std::string& deviceCode, const std::string& shelfCode, int start, int rows);

// "shelfCategory/listShelf?&access_token=&categorycode=&devicecode=&start=&rows=", tagged
// with the category code.
long doListShelfByCategory(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                           const std::string& token, const std::string& deviceCode, const std::string& categoryCode,
                           int start, int rows);

// "type/listVideo?&access_token=&typecode=&devicecode=&start=&rows=", tagged with the type
// code.
long doListVideoByType(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                       const std::string& typeCode, const std::string& deviceCode, int start, int rows);

// "type/listImage?&access_token=&devicecode=&start=&rows=".
long doListNewsImage(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                     const std::string& deviceCode, int start, int rows);

}  // namespace Shelf
}  // namespace ZADUDAV
