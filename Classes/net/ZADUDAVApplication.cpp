#include "Classes/net/ZADUDAVApplication.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Application {

long doGetAccessToken(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& grantType,
                      const std::string& clientId, const std::string& clientSecret, const std::string& userAgent) {
    // No key parts are added, so the cache key is the MD5 of the path alone, the same for all
    // credentials; a nonzero cache time would need key parts first.
    return Call::content("application/getaccesstoken?")
        .add("grant_type", grantType)
        .add("client_id", clientId)
        .add("client_secret", clientSecret)
        .header("User-Agent: " + userAgent)
        .textAnswer()
        .send(refresh, 0, "", guardScene, std::move(callback), &DataManager::onGetAccessTokenDone);
}

long doGetAuthToken(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& accessToken,
                    const std::string& userCode, const std::string& userAgent) {
    return Call::content("application/getauthtoken?")
        .add("access_token", accessToken)
        .add("usercode", userCode)
        .header("User-Agent: " + userAgent)
        .textAnswer()
        .send(refresh, 0, "", guardScene, std::move(callback), &DataManager::onGetAuthTokenDone);
}

}  // namespace Application
}  // namespace ZADUDAV
