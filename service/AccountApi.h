#pragma once

#include <json/value.h>

#include <string>

#include "service/ServiceReply.h"
#include "service/ServiceRequest.h"

class AccountStore;

// The account service under ".../account/": sign-in ("v1/login/"), registration
// ("v1/account/create") and the forgotten password ("v1/account/forgotpassword"). Every
// answer is {"response": {"status": {"resultcode", "message"}, ...}}; a successful
// sign-in adds "user", "device" and "service".
class AccountApi {
public:
    explicit AccountApi(AccountStore& accounts);

    // "csid" of accounts.json: the service's id number at the account service.
    bool load(const Json::Value& file, std::string& error);

    // `path` is the part after "/account/".
    ServiceReply handle(const std::string& path, const ServiceRequest& request);

private:
    ServiceReply signIn(const ServiceRequest& r);
    ServiceReply create(const ServiceRequest& r);
    ServiceReply forgot(const ServiceRequest& r);
    // Only the service code "vexo" is served; any other answers "0001006".
    static bool wrongService(const ServiceRequest& r, ServiceReply& answer);

    AccountStore& accounts_;
    int csid_ = 0;
};
