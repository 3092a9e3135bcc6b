#pragma once
// The account service: sign-in (a member, or a guest with empty account and password),
// registration and the forgotten-password mail. The answers are JSON objects whose
// "response"."status" carries "resultcode" and "message"; nothing is cached.

#include <string>

#include "Classes/net/ApiResultCallback.h"

namespace stage {
class Ref;
}

namespace ZADUDAV {
namespace Auth {

// "v1/login/?&servicecode=&useragent=&account=&password="; a successful answer replaces
// the data manager's user. `extra1` and `extra2` are not sent.
long doLoginVexo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& serviceCode,
                 const std::string& account, const std::string& password, const std::string& extra1,
                 const std::string& userAgent, const std::string& extra2);

// "v1/account/create?&servicecode=&useragent=&account=&password=".
long doRegisterVexo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback, const std::string& serviceCode,
                    const std::string& account, const std::string& password, const std::string& userAgent);

// "v1/account/forgotpassword?&servicecode=&account=".
long doForgotPasswordVexo(bool refresh, stage::Ref* guardScene, ApiResultCallback callback,
                          const std::string& serviceCode, const std::string& account);

}  // namespace Auth
}  // namespace ZADUDAV
