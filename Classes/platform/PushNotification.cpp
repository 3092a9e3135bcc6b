/*
 * Registers the device with a push server and reports opened notifications to it.
 * ServiceRegister() must first fill the service URL, service id and key, since
 * doPushServerRegister() and doReportNotification() send nothing without them. A registration
 * answer supplies the channel user id that reports need. Opened ids wait in a stored set until the
 * server answers: didReport() removes the answered id and sends the next, so the set drains one
 * request at a time. User choices live in UserDefault and survive a restart, while the device
 * token and configuration are held in memory.
 */
#include "Classes/platform/PushNotification.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <json/value.h>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace {

const char kConfigResource[] = "PushConfig";
const char kDefaultGroup[] = "nonmember";
// Sent in place of the device token while notifications are switched off.
const char kClosedRegisterId[] = "PUSH_CLOSE";

stage::UserDefault& settings() { return stage::UserDefault::getInstance(); }

// Flushes at once, so the value does not depend on a later save.
void store(const char* key, const std::string& value) {
    settings().setStringForKey(key, value);
    settings().flush();
}

// One value of a form body.
std::string field(const std::string& value) { return FUtils::Codec::URLEncoded(value); }

// The pending set: an object whose member names are the ids not yet reported. A stored
// text that is not such an object counts as an empty set.
Json::Value pendingLogIds() {
    Json::Value set;
    std::string text = settings().getStringForKey(SettingsKeys::kPushLogId, SettingsKeys::kPushLogIdDefault);
    if (!FUtils::JSON::parseText(text, set) || !set.isObject()) set = Json::Value(Json::objectValue);
    return set;
}

void storePendingLogIds(const Json::Value& set) { store(SettingsKeys::kPushLogId, set.toStyledString()); }

// `text` with every occurrence of `secret` (as it is, and form-encoded) replaced by "***".
std::string withoutSecret(std::string text, const std::string& secret) {
    // An empty search text matches at every position, so the loop below would never end.
    if (secret.empty()) return text;
    // The token and key travel form-encoded, so an echo may hold either form. The plain one is
    // replaced first.
    for (const std::string& form : {secret, FUtils::Codec::URLEncoded(secret)}) {
        // Goes on after the three stars just written, so the replacement itself is never searched
        // again.
        for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + 3)) {
            text.replace(at, form.size(), "***");
        }
    }
    return text;
}

// The first integer "channeluserid" of an accepted registration answer, as decimal text.
bool channelUserIdOf(const std::string& body, std::string& id) {
    Json::Value parsed;
    if (!FUtils::JSON::parseText(body, parsed) || !parsed.isObject()) return false;
    // Reading through a const reference makes a missing member come back as null; the non-const
    // operator[] would insert it.
    const Json::Value& root = parsed;
    const Json::Value& status = root["status"];
    const Json::Value& list = root["resultlist"];
    if (!status.isObject() || !list.isArray()) return false;
    std::string code;
    // Any code other than "000" counts as a refusal, even when the answer carries a list.
    if (!FUtils::JSON::parse(code, "resultcode", status) || code != "000") return false;
    for (const Json::Value& item : list) {
        if (!item.isObject()) continue;
        const Json::Value& value = item["channeluserid"];
        // Compares the exact type because isInt() would also accept a real such as 5.0. Text
        // values are passed over, and the search goes on with the next item.
        if (value.type() == Json::intValue) {
            id = std::to_string(value.asLargestInt());
            return true;
        }
        // A large positive number may be held as unsigned; reading it as such keeps its value.
        if (value.type() == Json::uintValue) {
            id = std::to_string(value.asLargestUInt());
            return true;
        }
    }
    return false;
}

}  // namespace

// -- Configuration ------------------------------------------------------------------------

bool PushNotification::ServiceRegister() {
    std::string text = stage::FileUtils::getInstance().getStringFromFile(kConfigResource);
    // Leaves before anything is changed, so an earlier configuration stays in force.
    if (text.empty()) {
        QVLog("Push Notification Config not found");
        return false;
    }
    Json::Value parsed;
    // Unreadable text is treated like an object without members: staging is chosen and the id and
    // key are not replaced.
    if (!FUtils::JSON::parseText(text, parsed) || !parsed.isObject()) parsed = Json::Value(Json::objectValue);
    const Json::Value& config = parsed;

    const Json::Value& staging = config["staging"];
    // Production has to be asked for explicitly, with false or the text "false". A missing member,
    // a number or "False" all select staging.
    bool production = (staging.isBool() && !staging.asBool()) || (staging.isString() && staging.asString() == "false");
    g_PushNotificationStagingSetting = !production;
    g_PushNotificationServiceUrl = serverBaseUrl(g_PushNotificationStagingSetting);
    // A member that is missing keeps what an earlier configuration gave.
    const char* csidKey = production ? "production_csid" : "staging_csid";
    const char* signingKey = production ? "production_key" : "staging_key";
    FUtils::JSON::parse(g_PushNotificationChannelServiceId, csidKey, config);
    FUtils::JSON::parse(g_PushNotificationEncodeKey, signingKey, config);
    QVLog(production ? "Push Notification Production: %s" : "Push Notification Staging: %s",
          g_PushNotificationChannelServiceId.c_str());

    // The three values are tested after the merge with earlier ones, so a file that lacks the key
    // still succeeds if a key was loaded before.
    if (g_PushNotificationServiceUrl.empty() || g_PushNotificationChannelServiceId.empty() ||
        g_PushNotificationEncodeKey.empty()) {
        QVLog("Push Notification Config Fail");
        return false;
    }
    QVLog("Push Notification Config Success");
    // The empty id adds nothing; it resumes reporting ids left over from before. It has to follow
    // the checks, since a report needs the configuration.
    AddChannelPushLogId("");
    return true;
}

std::string PushNotification::serverBaseUrl(bool staging) {
    const ServiceSettings& settings = ServiceSettings::get();
    return staging ? settings.PushStagingServerBaseUrl : settings.PushServerBaseUrl;
}

// -- Device token -------------------------------------------------------------------------

void PushNotification::SaveDeviceToken(const std::string& token) {
    // Stored first because the registration below reads it. Every call registers again, even with
    // an unchanged token.
    g_PushNotificationDeviceToken = token;
    doPushServerRegister();
}

const std::string& PushNotification::LoadDeviceToken() { return g_PushNotificationDeviceToken; }

void PushNotification::UpdateDeviceToken(const std::string& group, const std::string& opt) {
    HostBridge::current().callVoid(HostMethods::kPushNotificationUpdateDeviceToken, {group, opt});
}

// -- Group and on/off choice --------------------------------------------------------------

namespace {

// An empty group clears the code in memory but leaves the stored one alone; the next registration
// then falls back to the default group and stores that. An empty opt changes nothing.
void keepGroupAndOpt(std::string& groupCode, const std::string& group, const std::string& opt) {
    groupCode = group;
    if (!group.empty()) settings().setStringForKey(SettingsKeys::kPushGroup, group);
    if (!opt.empty()) settings().setStringForKey(SettingsKeys::kPushOpt, opt);
    settings().flush();
}

}  // namespace

void PushNotification::ChangeGroupCode(const std::string& group, const std::string& opt) {
    QVLog("ChangeGroupCode: %s (%s)", group.c_str(), opt.c_str());
    keepGroupAndOpt(g_PushNotificationGroupCode, group, opt);
    UpdateDeviceToken(group, opt);
}

// Works with two settings: kPushCloseN holds the choice in force, and kPushClosing the progress of
// a change. This method writes only the second; the first changes through SaveCloseNotification().
void PushNotification::ChangeCloseNotification(bool close, const std::string& group, const std::string& opt) {
    QVLog("ChangeCloseNotification: %d", close ? 1 : 0);
    keepGroupAndOpt(g_PushNotificationGroupCode, group, opt);
    // The wanted state already holds, so the change is marked done with "S" and the host is not
    // asked.
    if (close == LoadCloseNotification()) {
        store(SettingsKeys::kPushClosing, "S");
        return;
    }
    // Written before the host is asked, so the pending wish is on record by the time the token
    // update runs.
    store(SettingsKeys::kPushClosing, close ? "Y" : "N");
    UpdateDeviceToken("", "");
}

void PushNotification::SaveCloseNotification(bool close) { store(SettingsKeys::kPushCloseN, close ? "Y" : "N"); }

bool PushNotification::LoadCloseNotification() {
    // Anything but "Y" means that notifications are on.
    return settings().getStringForKey(SettingsKeys::kPushCloseN, SettingsKeys::kPushCloseNDefault) == "Y";
}

bool PushNotification::IsChangeCloseNotificationDone() {
    return settings().getStringForKey(SettingsKeys::kPushClosing, SettingsKeys::kPushClosingDefault) == "S";
}

bool PushNotification::IsChangeCloseNotificationFail() {
    return settings().getStringForKey(SettingsKeys::kPushClosing, SettingsKeys::kPushClosingDefault) == "F";
}

// -- Settings -----------------------------------------------------------------------------

void PushNotification::SaveChannelUserId(const std::string& id) { store(SettingsKeys::kPushUid, id); }

std::string PushNotification::LoadChannelUserId() { return settings().getStringForKey(SettingsKeys::kPushUid, ""); }

void PushNotification::SaveOpt(const std::string& opt) { store(SettingsKeys::kPushOpt, opt); }

std::string PushNotification::LoadOpt() { return settings().getStringForKey(SettingsKeys::kPushOpt, ""); }

void PushNotification::SaveGroupCode(const std::string& group) { store(SettingsKeys::kPushGroup, group); }

std::string PushNotification::LoadGroupCode() { return settings().getStringForKey(SettingsKeys::kPushGroup, ""); }

// -- Opened notifications -----------------------------------------------------------------

void PushNotification::AddChannelPushLogId(const std::string& pid) {
    if (pid.empty()) {
        // With an empty id nothing is removed, and the call just returns the first id that is
        // waiting.
        std::string first = RemoveChannelPushLogId("");
        if (!first.empty()) doReportNotification(first);
        return;
    }
    Json::Value set = pendingLogIds();
    // Only the member name matters. Adding an id that is already waiting leaves the set as it was,
    // so it is kept once.
    set[pid] = "";
    // Stored before sending: if the request fails or the program ends, the id is still there to be
    // reported later.
    storePendingLogIds(set);
    doReportNotification(pid);
}

// Removes the id if it is in the set and returns the first one left, or "" when none is. An
// unknown id changes nothing.
std::string PushNotification::RemoveChannelPushLogId(const std::string& pid) {
    Json::Value set = pendingLogIds();
    if (!pid.empty() && set.isMember(pid)) {
        set.removeMember(pid);
        storePendingLogIds(set);
    }
    Json::Value::Members names = set.getMemberNames();
    // jsoncpp gives the names in sorted text order, not in order of arrival: of "7" and "12", "12"
    // comes first.
    return names.empty() ? std::string() : names.front();
}

// Each early return leaves the id in the stored set, so a report that cannot be sent yet is
// postponed and not lost.
void PushNotification::doReportNotification(const std::string& pid) {
    if (pid.empty()) {
        QVLog("Push:pid.empty()");
        return;
    }
    if (!hasServerConfig()) return;
    std::string uid = LoadChannelUserId();
    if (uid.empty()) {
        QVLog("Push:cuid.empty()");
        return;
    }
    // Taken once, because the hash in "ver" and the "time" field must be built from the same text.
    std::string time = FUtils::String::currentDateString();
    std::string body = "channelserviceid=" + field(g_PushNotificationChannelServiceId) +
                       "&ver=" + RegenccSecretString(time) + "&time=" + field(time) + "&channeluserid=" + field(uid) +
                       "&channelpushlogid=" + field(pid) + "&format=json";
    QVLog("doReportNotification::cuid:%s,pid:%s", uid.c_str(), pid.c_str());
    // The id goes along as the request's tag, which is how didReport() learns what was answered.
    post(g_PushNotificationServiceUrl + "api/open", body, pid, &ServiceResponse::onReportNotificationRequestCompleted);
}

// -- Registration -------------------------------------------------------------------------

void PushNotification::doPushServerRegister() {
    QVLog("doPushServerRegister");
    // Nothing is queued when a precondition fails; registration happens only if this is called
    // again, for example by the next SaveDeviceToken().
    if (g_PushNotificationDeviceToken.empty()) {
        QVLog("Push:token.empty()");
        return;
    }
    if (!hasServerConfig()) return;
    if (g_PushNotificationGroupCode.empty()) {
        QVLog("Push:group.default");
        // The default is also saved, so LoadGroupCode() agrees with what the server is told.
        g_PushNotificationGroupCode = kDefaultGroup;
        SaveGroupCode(g_PushNotificationGroupCode);
    }

    std::string time = FUtils::String::currentDateString();
    std::string uid = LoadChannelUserId();
    std::string opt = LoadOpt();
    std::string body = "channelserviceid=" + field(g_PushNotificationChannelServiceId) +
                       "&ver=" + RegenccSecretString(time) + "&time=" + field(time);
    // Empty optional values are left out of the body entirely. A first registration has no user id
    // yet; didRegister() stores the one the server gives, and later registrations send it.
    if (!uid.empty()) body += "&channeluserid=" + field(uid);
    if (!opt.empty()) body += "&opt1=" + field(opt);
    body += "&groupcode=" + field(g_PushNotificationGroupCode) + "&format=json";
    if (LoadCloseNotification()) {
        // The server keeps the device but sends it nothing.
        QVLog("COCO_PUSH_CLOSE");
        // The real token is not sent in this case, though it must still be present to get past the
        // check at the top.
        body += std::string("&registerid=") + kClosedRegisterId;
    } else {
        body += "&registerid=" + field(g_PushNotificationDeviceToken);
    }

    QVLog("csid : %s", g_PushNotificationChannelServiceId.c_str());
    QVLog("cuid : %s", uid.c_str());
    QVLog("group: %s", g_PushNotificationGroupCode.c_str());
    QVLog("opt1 : %s", opt.c_str());
    post(g_PushNotificationServiceUrl + "api/register", body, std::string(),
         &ServiceResponse::onPushServerRegisterRequestCompleted);
}

// A failed or refused registration keeps the user id saved earlier, so reports can go on under it.
void PushNotification::didRegister(stage::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        QVLog("onPushServerRegisterRequestCompleted::FAIL");
        return;
    }
    std::string body = response->getResponseDataString();
    std::string id;
    if (channelUserIdOf(body, id)) {
        QVLog("GotCuid:%s", id.c_str());
        SaveChannelUserId(id);
        return;
    }
    // Reached when the request succeeded but gave no usable id; the answer is logged with token
    // and key masked.
    QVLog("onPushServerRegisterRequestCompleted:\n%s\n", forLog(body).c_str());
}

void PushNotification::didReport(stage::HttpResponse* response) {
    // A failed report ends the chain here. Its id stays in the set and gets another turn when
    // ServiceRegister() or another report restarts the sending.
    if (!response || !response->isSucceed()) {
        QVLog("onReportNotificationRequestCompleted::FAIL");
        return;
    }
    // Without a request the id is empty; nothing is then removed, and the first waiting id is
    // sent.
    std::string pid = response->getHttpRequest() ? response->getHttpRequest()->getTag() : std::string();
    QVLog("onReportNotificationCompleted: pid:%s\n%s\n", pid.c_str(),
          forLog(response->getResponseDataString()).c_str());
    // One report at a time: each one answered sends the next.
    std::string next = RemoveChannelPushLogId(pid);
    // An empty result means the set has drained, which ends the chain.
    if (!next.empty()) doReportNotification(next);
}

// -- Helpers ------------------------------------------------------------------------------

bool PushNotification::FindAndPickSubString(std::string& text, const std::string& sub) {
    // On false the text is left untouched. "id=42" with "id=" becomes "42".
    if (text.find(sub) == std::string::npos) return false;
    // Callers look for prefixes, so the tail starts right after one.
    text = text.substr(sub.size());
    return true;
}

std::string PushNotification::RegenccSecretString(const std::string& time) {
    // The order key, time, service id is part of the result; joined in another order they give a
    // different hash.
    return FUtils::Codec::md5(g_PushNotificationEncodeKey + time + g_PushNotificationChannelServiceId);
}

// Resets only what is in memory. Stored settings, pending ids included, and the response object
// stay as they are.
void PushNotification::ResetForTests() {
    g_PushNotificationServiceUrl.clear();
    g_PushNotificationChannelServiceId.clear();
    g_PushNotificationEncodeKey.clear();
    g_PushNotificationGroupCode = kDefaultGroup;
    g_PushNotificationDeviceToken.clear();
    g_PushNotificationStagingSetting = false;
}

ServiceResponse* PushNotification::serviceResponse() {
    // Made on first use and then shared by later requests as their callback target.
    if (!g_PushNotificationServiceResponse) {
        ServiceResponse* response = ServiceResponse::create();
        g_PushNotificationServiceResponse.reset(response);
    }
    return g_PushNotificationServiceResponse.get();
}

std::string PushNotification::forLog(const std::string& answer) {
    // A server may echo what it was sent; neither the token nor the key may reach the log.
    return withoutSecret(withoutSecret(answer, g_PushNotificationDeviceToken), g_PushNotificationEncodeKey);
}

// Checks URL, service id and key in turn and logs the first that is empty. Both kinds of request
// pass through here before they build a body.
bool PushNotification::hasServerConfig() {
    if (g_PushNotificationServiceUrl.empty()) {
        QVLog("Push:host.empty()");
        return false;
    }
    if (g_PushNotificationChannelServiceId.empty()) {
        QVLog("Push:csid.empty()");
        return false;
    }
    if (g_PushNotificationEncodeKey.empty()) {
        QVLog("Push:key.empty()");
        return false;
    }
    return true;
}

// The body must arrive already form-encoded, since it is sent as it is under the header set below.
// The tag may be empty, as it is for registrations.
void PushNotification::post(const std::string& url, const std::string& body, const std::string& tag,
                            void (ServiceResponse::*callback)(stage::HttpClient*, stage::HttpResponse*)) {
    stage::HttpRequest* request = stage::HttpRequest::create();
    request->setRequestType(stage::HttpRequest::Type::Post);
    request->setUrl(url);
    request->setRequestData(body);
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded"});
    request->setTag(tag);
    // The target is the shared response object and not the caller, so no PushNotification instance
    // has to outlive the request.
    request->setResponseCallback(serviceResponse(), callback);
    stage::HttpClient::getInstance()->send(request);
}
