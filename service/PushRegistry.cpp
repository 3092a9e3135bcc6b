/*
 * Answers the push server's requests from tables in memory. Both request methods take the lock,
 * have signedCorrectly check the form and return its failure answer unchanged if it refuses.
 * Registration hands out the user ids that reportOpened later demands, so a device must register
 * first. The signing keys come from load; without them no request passes the check.
 */
#include "service/PushRegistry.h"

#include <cerrno>
#include <cstdlib>

#include "service/CatalogJson.h"
#include "service/Md5.h"

namespace {

// A missing field and an empty one look the same to the callers.
std::string field(const std::map<std::string, std::string>& form, const char* name) {
    const auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

}  // namespace

bool PushRegistry::load(const Json::Value& file, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    keys_.clear();
    for (const Json::Value& e : CatalogJson::array(file, "push")) {
        const std::string csid = CatalogJson::text(e, "csid");
        const std::string key = CatalogJson::text(e, "key");
        if (csid.empty() || key.empty()) {
            error = "accounts.json: every \"push\" entry needs \"csid\" and \"key\"";
            return false;
        }
        // If a csid appears twice, the later key replaces the earlier.
        keys_[csid] = key;
    }
    return true;
}

Json::Value PushRegistry::answer(const std::string& code, const std::string& message) {
    Json::Value out(Json::objectValue);
    out["status"]["resultcode"] = code;
    out["status"]["message"] = message;
    // The list is present even when empty, so failures have the same shape as successes and the
    // callers can append to it.
    out["resultlist"] = Json::Value(Json::arrayValue);
    return out;
}

// Reads keys_ without locking, since the callers already hold the mutex; taking it again here
// would deadlock. The checks run from missing fields (103) through unknown service (102) to wrong
// signature (101).
bool PushRegistry::signedCorrectly(const std::map<std::string, std::string>& form, Json::Value& failure) const {
    const std::string csid = field(form, "channelserviceid");
    const std::string time = field(form, "time");
    const std::string ver = field(form, "ver");
    if (csid.empty() || time.empty() || ver.empty()) {
        failure = answer("103", "channelserviceid, ver and time are required");
        return false;
    }
    const auto key = keys_.find(csid);
    if (key == keys_.end()) {
        failure = answer("102", "unknown channel service");
        return false;
    }
    // The digests are compared as text, so ver must use the same letter case as Md5::hex.
    if (Md5::hex(key->second + time + csid) != ver) {
        failure = answer("101", "signature mismatch");
        return false;
    }
    return true;
}

Json::Value PushRegistry::registerDevice(const std::map<std::string, std::string>& form) {
    std::lock_guard<std::mutex> lock(mutex_);
    Json::Value failure;
    if (!signedCorrectly(form, failure)) return failure;
    const std::string registerId = field(form, "registerid");
    if (registerId.empty()) return answer("103", "registerid is required");

    // A device that already has a channel user id keeps it.
    long long id = 0;
    const std::string given = field(form, "channeluserid");
    if (!given.empty()) {
        char* end = nullptr;
        errno = 0;
        const long long parsed = std::strtoll(given.c_str(), &end, 10);
        // The whole text must be a number and the id must already be registered; anything else
        // leaves id at 0 and gets a new one. "100001x" fails because end stops at the x.
        if (errno == 0 && *end == '\0' && registrations_.count(parsed)) id = parsed;
    }
    // Zero can mean "none" because the ids handed out start at 100001.
    if (id == 0) id = nextId_++;
    // Creates the record or reuses the device's old one, whose fields are then all overwritten, so
    // a repeated registration updates the token and group without adding a device.
    Registration& r = registrations_[id];
    r.csid = field(form, "channelserviceid");
    r.registerId = registerId;
    r.group = field(form, "groupcode");
    r.opt1 = field(form, "opt1");

    Json::Value out = answer("000", "success");
    Json::Value entry(Json::objectValue);
    entry["channeluserid"] = static_cast<Json::Int64>(id);
    entry["groupcode"] = r.group;
    entry["notification"] = registerId == "PUSH_CLOSE" ? "off" : "on";
    out["resultlist"].append(entry);
    return out;
}

Json::Value PushRegistry::reportOpened(const std::map<std::string, std::string>& form) {
    std::lock_guard<std::mutex> lock(mutex_);
    Json::Value failure;
    if (!signedCorrectly(form, failure)) return failure;
    const std::string user = field(form, "channeluserid");
    const std::string pid = field(form, "channelpushlogid");
    char* end = nullptr;
    errno = 0;
    const long long id = user.empty() ? 0 : std::strtoll(user.c_str(), &end, 10);
    // The empty test must come first: strtoll was then not called, end is still null and *end
    // would read through it.
    if (user.empty() || errno != 0 || *end != '\0' || !registrations_.count(id))
        return answer("104", "unknown channel user");
    if (pid.empty()) return answer("103", "channelpushlogid is required");
    // Being a set, this counts a repeated report of the same user and pid once, for example
    // "100001/7".
    opened_.insert(user + "/" + pid);
    Json::Value out = answer("000", "success");
    Json::Value entry(Json::objectValue);
    entry["channelpushlogid"] = pid;
    out["resultlist"].append(entry);
    return out;
}

Json::Value PushRegistry::describe() {
    std::lock_guard<std::mutex> lock(mutex_);
    Json::Value out(Json::objectValue);
    out["registered"] = static_cast<Json::UInt>(registrations_.size());
    out["opened"] = static_cast<Json::UInt>(opened_.size());
    return out;
}
