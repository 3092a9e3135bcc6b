#pragma once

#include <json/value.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

// The push server: devices register ("api/register") and report opened notifications
// ("api/open"). Every request is signed: "ver" must be the MD5 of the application's
// signing key, the request's "time" and its "channelserviceid", in that order.
class PushRegistry {
public:
    // "push" of accounts.json: [{"csid": ..., "key": ...}].
    bool load(const Json::Value& file, std::string& error);

    // Both take the decoded form fields and answer the JSON the client reads:
    // "status"."resultcode" "000" on success.
    Json::Value registerDevice(const std::map<std::string, std::string>& form);
    Json::Value reportOpened(const std::map<std::string, std::string>& form);

    // How many devices registered and how many opened notifications were reported.
    Json::Value describe();

private:
    struct Registration {
        std::string csid;
        std::string registerId;  // the device token, or "PUSH_CLOSE" with notifications off
        std::string group;
        std::string opt1;
    };

    // False with the answer to give when the form is not signed correctly.
    bool signedCorrectly(const std::map<std::string, std::string>& form, Json::Value& failure) const;
    static Json::Value answer(const std::string& code, const std::string& message);

    std::mutex mutex_;
    std::map<std::string, std::string> keys_;  // csid -> signing key
    std::map<long long, Registration> registrations_;
    std::set<std::string> opened_;
    long long nextId_ = 100001;
};
