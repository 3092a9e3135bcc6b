/*
 * Sends sign-in, registration and forgotten-password requests to the account service, with only
 * sign-in naming a DataManager handler for its answer.
 */
#include "Classes/net/ZADUDAVAuth.h"

#include "Classes/data/DataManager.h"
#include "Classes/net/ZADUDAVCall.h"

namespace ZADUDAV {
namespace Auth {

long doLoginVexo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& serviceCode,
                 const std::string& account, const std::string& password, const std::string& /*extra1*/,
                 const std::string& userAgent, const std::string& /*extra2*/) {
    // The user agent travels as a query value here, not as a header. A guest's request still
    // carries "&account=&password=", since add() writes the pair even for an empty value.
    return Call::account("v1/login/?")
        .add("servicecode", serviceCode)
        .add("useragent", userAgent)
        .add("account", account)
        .add("password", password)
        .send(refresh, 0, "", guardScene, std::move(callback), &DataManager::onLoginVexoDone);
}

long doRegisterVexo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& serviceCode,
                    const std::string& account, const std::string& password, const std::string& userAgent) {
    // With no parser named, a new account does not become the DataManager's user through this
    // call; the outcome goes to the callback.
    return Call::account("v1/account/create?")
        .add("servicecode", serviceCode)
        .add("useragent", userAgent)
        .add("account", account)
        .add("password", password)
        .send(refresh, 0, "", guardScene, std::move(callback), nullptr);
}

long doForgotPasswordVexo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                          const std::string& serviceCode, const std::string& account) {
    // The account is not part of the cache key, which is the same for every account, so the cache
    // time stays 0.
    return Call::account("v1/account/forgotpassword?")
        .add("servicecode", serviceCode)
        .add("account", account)
        .send(refresh, 0, "", guardScene, std::move(callback), nullptr);
}

}  // namespace Auth
}  // namespace ZADUDAV
