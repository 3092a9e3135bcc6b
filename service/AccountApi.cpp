/*
 * Answers the account service's requests by translating between request parameters, AccountStore
 * results and JSON. handle() picks the operation by path; each one first checks the service code,
 * then asks the store and wraps its result code and message in the common envelope. The accounts
 * live in the store, which is held by reference and must outlive this object. load() supplies the
 * csid that sign-in answers carry, so it belongs before the first request.
 */
#include "service/AccountApi.h"

#include "service/AccountStore.h"
#include "service/CatalogJson.h"
#include "service/Md5.h"

namespace {

Json::Value envelope(const std::string& code, const std::string& message) {
    Json::Value out(Json::objectValue);
    out["response"]["status"]["resultcode"] = code;
    out["response"]["status"]["message"] = message;
    return out;
}

}  // namespace

AccountApi::AccountApi(AccountStore& accounts) : accounts_(accounts) {}

bool AccountApi::load(const Json::Value& file, std::string& error) {
    csid_ = CatalogJson::integer(file, "csid", 0);
    // Zero is refused as well, being the value csid_ has before loading.
    if (csid_ > 0) return true;
    error = "accounts.json: \"csid\" must be a positive number";
    return false;
}

ServiceReply AccountApi::handle(const std::string& path, const ServiceRequest& request) {
    // Only the login path is accepted with or without its final slash; the others must match
    // exactly.
    if (path == "v1/login/" || path == "v1/login") return signIn(request);
    if (path == "v1/account/create") return create(request);
    if (path == "v1/account/forgotpassword") return forgot(request);
    return ServiceReply::notFound();
}

// True means `answer` has been filled in and the caller must return it before touching the store.
bool AccountApi::wrongService(const ServiceRequest& r, ServiceReply& answer) {
    if (r.param("servicecode") == "vexo") return false;
    answer = ServiceReply::json(envelope("0001006", "Unknown service code"));
    return true;
}

ServiceReply AccountApi::signIn(const ServiceRequest& r) {
    ServiceReply answer;
    if (wrongService(r, answer)) return answer;
    const AccountStore::Result result = accounts_.signIn(r.param("account"), r.param("password"));
    Json::Value out = envelope(result.resultcode, result.message);
    // A refused sign-in gets the bare envelope, without user, device or service data.
    if (result.resultcode != "0000000") return ServiceReply::json(out);

    const Account& a = result.account;
    // A reference into `out`, so the fields added below become part of the reply.
    Json::Value& response = out["response"];
    response["user"]["cuid"] = a.cuid;
    response["user"]["accounttype"] = a.accountType;
    response["user"]["email"] = a.account;
    // The device is named after what the client says it is.
    std::string device = Md5::hex(r.param("useragent"));
    // Guarantees the twelve digits cut out below; std::stoul would throw on an empty string.
    if (device.size() < 12) device = "000000000000";
    response["device"]["devicecode"] = "dv" + device.substr(0, 12);
    // Six hex digits are mapped to a number from 100000 to 999999: "0f4240" is 1000000, which
    // leaves 100000 after the modulo and gives 200000. The same useragent text gives the same
    // device each time.
    response["device"]["deviceid"] = static_cast<int>(std::stoul(device.substr(0, 6), nullptr, 16) % 900000 + 100000);
    response["service"]["csid"] = csid_;
    response["service"]["servicecode"] = "vexo";
    response["service"]["userprivilege"] = a.privilege;
    response["service"]["validtime"] = a.validtime;
    return ServiceReply::json(out);
}

ServiceReply AccountApi::create(const ServiceRequest& r) {
    ServiceReply answer;
    if (wrongService(r, answer)) return answer;
    const AccountStore::Result result = accounts_.create(r.param("account"), r.param("password"));
    // A refusal by the store is also sent as ordinary JSON; the client tells the outcome from the
    // result code.
    return ServiceReply::json(envelope(result.resultcode, result.message));
}

ServiceReply AccountApi::forgot(const ServiceRequest& r) {
    ServiceReply answer;
    if (wrongService(r, answer)) return answer;
    // Needs only the account name, no password; the store decides the outcome.
    const AccountStore::Result result = accounts_.forgotPassword(r.param("account"));
    return ServiceReply::json(envelope(result.resultcode, result.message));
}
