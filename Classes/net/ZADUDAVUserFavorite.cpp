/*
 * Lists and deletes the favourites of the signed-in user. The auth token comes from the caller but
 * the customer id in the key comes from signedInCuid(), so both must belong to the same user when
 * a call is made.
 */
#include "Classes/net/ZADUDAVUserFavorite.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace UserFavorite {

long doListVideoFavorite(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                         const std::string& authToken, const std::string& type, bool userTypeFlag,
                         const std::string& deviceCode, int start, int rows) {
    // The type is a key part even when it is empty and its pair is left out of the query. The
    // member flag is sent as "02" or "01" but enters the key as 1 or 0.
    return Call::content("user/listFavoriteVideo?")
        .add("access_token", token)
        .add("auth_token", authToken)
        .addIfNotEmpty("type", type)
        .add("usertype", userTypeFlag ? "02" : "01")
        .add("devicecode", deviceCode)
        .add("start", start)
        .add("rows", rows)
        .key(type)
        .key(userTypeFlag ? 1 : 0)
        .key(deviceCode)
        .key(start)
        .key(rows)
        .key(signedInCuid())
        .send(refresh, kCatalogueCacheMinutes, type, guardScene, std::move(callback),
              &DataManager::onListVideoFavoriteDone);
}

long doDelVideoFavorite(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& token,
                        const std::string& authToken, const std::vector<std::string>& videoCodes) {
    // The call needs a name because the loop adds to it: codes "a" and "b" give
    // "&videocode=a&videocode=b". An empty vector still sends the request, with no code.
    Call call = Call::content("user/delFavoriteVideoList?");
    call.add("access_token", token).add("auth_token", authToken);
    for (const std::string& code : videoCodes) call.add("videocode", code);
    return call.key(signedInCuid())
        .send(refresh, 0, "", guardScene, std::move(callback), &DataManager::onDelVideoFavoriteDone);
}

}  // namespace UserFavorite
}  // namespace ZADUDAV
