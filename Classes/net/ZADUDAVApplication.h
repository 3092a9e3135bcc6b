#pragma once
// The content service's token calls: the application's access token and the signed-in
// user's auth token. Both answer plain text ("access_token=..." / "auth_token=..."),
// which the data manager files; neither is cached.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Application {

// "application/getaccesstoken?&grant_type=&client_id=&client_secret=", sent with the
// user agent as its User-Agent header.
long doGetAccessToken(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& grantType,
                      const std::string& clientId, const std::string& clientSecret, const std::string& userAgent);

// "application/getauthtoken?&access_token=&usercode=", with the User-Agent
// header.
long doGetAuthToken(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& accessToken,
                    const std::string& userCode, const std::string& userAgent);

}  // namespace Application
}  // namespace ZADUDAV
