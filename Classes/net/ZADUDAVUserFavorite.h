#pragma once
// The signed-in user's favourites. The list is kept for 30 minutes under a key that holds
// the user's customer id, so another user never sees it; deleting is always sent.

#include <string>
#include <vector>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace UserFavorite {

// "user/listFavoriteVideo?&access_token=&auth_token=[&type=]&usertype=&devicecode=&start=&rows=":
// the type pair only when `type` is not empty; usertype "02" for a member
// (`userTypeFlag`), else "01". Tagged with the type.
long doListVideoFavorite(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                         const std::string& authToken, const std::string& type, bool userTypeFlag,
                         const std::string& deviceCode, int start, int rows);

// "user/delFavoriteVideoList?&access_token=&auth_token=" and one "&videocode=" per code, in
// order.
long doDelVideoFavorite(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                        const std::string& authToken, const std::vector<std::string>& videoCodes);

}  // namespace UserFavorite
}  // namespace ZADUDAV
