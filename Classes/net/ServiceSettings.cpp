#include "Classes/net/ServiceSettings.h"

#include <json/value.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Classes/net/FUtils.h"

namespace {

// Every setting with the member it is read into, in the order of the file's template.
struct Member {
    // Ties a JSON name to the field that receives it, so one loop in parse can handle all
    // settings.
    const char* name;
    std::string ServiceSettings::*field;
    bool required;
};

// A new setting needs a row here, or parse will not read it. The order also decides which faulty
// member is reported first.
const Member kMembers[] = {
    {"ContentApiBaseUrl", &ServiceSettings::ContentApiBaseUrl, true},
    {"AccountApiBaseUrl", &ServiceSettings::AccountApiBaseUrl, true},
    {"OAuthClientId", &ServiceSettings::OAuthClientId, false},
    {"OAuthClientSecret", &ServiceSettings::OAuthClientSecret, true},
    {"ConfigPropertiesUrl", &ServiceSettings::ConfigPropertiesUrl, true},
    {"TypeConfUrl", &ServiceSettings::TypeConfUrl, true},
    {"PushServerBaseUrl", &ServiceSettings::PushServerBaseUrl, true},
    {"PushStagingServerBaseUrl", &ServiceSettings::PushStagingServerBaseUrl, true},
    {"FanPageUrl", &ServiceSettings::FanPageUrl, true},
    {"PromotionCategoryCode", &ServiceSettings::PromotionCategoryCode, true},
};

// The optional bounds in seconds.
struct Bound {
    const char* name;
    int ServiceSettings::*field;
};

const Bound kBounds[] = {
    {"ConnectTimeoutSeconds", &ServiceSettings::ConnectTimeoutSeconds},
    {"NoProgressTimeoutSeconds", &ServiceSettings::NoProgressTimeoutSeconds},
};
constexpr int kLongestBound = 600;

}  // namespace

// The static is built on first use, so it is ready even when called while other globals are being
// initialised.
ServiceSettings& ServiceSettings::current() {
    static ServiceSettings s_settings;
    return s_settings;
}

bool& ServiceSettings::loaded() {
    static bool s_bLoaded = false;
    return s_bLoaded;
}

const ServiceSettings& ServiceSettings::get() { return current(); }

bool ServiceSettings::isLoaded() { return loaded(); }

void ServiceSettings::install(const ServiceSettings& settings) {
    // Assigns into the existing object, so references obtained from get stay valid and show the
    // new values.
    current() = settings;
    loaded() = true;
}

void ServiceSettings::reset() {
    current() = ServiceSettings();
    loaded() = false;
}

bool ServiceSettings::parse(const std::string& text, const std::string& source, ServiceSettings& out,
                            std::string& error) {
    Json::Value root;
    std::string why;
    if (!FUtils::JSON::parseText(text, root, &why) || !root.isObject()) {
        // The reader's reason says where a file breaks off or that it nests too deeply.
        error = "service settings file " + source + " is not a JSON object" + (why.empty() ? "" : ": " + why);
        return false;
    }
    ServiceSettings read;
    for (const Member& member : kMembers) {
        if (!root.isMember(member.name)) {
            if (!member.required) continue;
            error = "service settings file " + source + ": member \"" + member.name + "\" is missing";
            return false;
        }
        const Json::Value& value = root[member.name];
        if (!value.isString()) {
            // A null is a value of the wrong type, not a missing member.
            error = "service settings file " + source + ": member \"" + member.name + "\" is " +
                    (value.isNull() ? "null" : "not a text") + ", expected a text";
            return false;
        }
        std::string setting = value.asString();
        if (setting.empty() && !member.required) continue;
        if (setting.empty()) {
            error = "service settings file " + source + ": member \"" + member.name + "\" is empty";
            return false;
        }
        read.*member.field = std::move(setting);
    }
    for (const Bound& bound : kBounds) {
        if (!root.isMember(bound.name)) continue;
        const Json::Value& value = root[bound.name];
        // isInt first: the other accessors throw on what does not fit.
        if (!value.isInt() || value.asInt() < 1 || value.asInt() > kLongestBound) {
            error = "service settings file " + source + ": member \"" + bound.name +
                    "\" is not a whole number of seconds from 1 to " + std::to_string(kLongestBound);
            return false;
        }
        read.*bound.field = value.asInt();
    }
    out = std::move(read);
    return true;
}

bool ServiceSettings::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file) {
        error = "service settings file " + (path.empty() ? std::string("\"\"") : path) + " cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which parse then rejects as not being a JSON object.
    text << file.rdbuf();
    ServiceSettings read;
    if (!parse(text.str(), path, read, error)) return false;
    install(read);
    return true;
}

bool ServiceSettings::loadFromEnvironment(std::string& error) {
    const char* path = std::getenv(kEnvironmentVariable);
    // A variable that is set but empty is treated like one that is not set.
    if (!path || !*path) {
        error = std::string("no service settings file: ") + kEnvironmentVariable + " is not set";
        return false;
    }
    return load(path, error);
}
