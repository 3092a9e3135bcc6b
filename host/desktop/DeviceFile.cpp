/*
 * Loads the device file in two separate steps: reading and parsing give a JSON object, then the
 * check compares its known members with a table of expected types. Both report failure by
 * returning false with a message that names the file. The check stops at the first wrong member in
 * table order, so one run reports one mistake.
 */
#include "host/desktop/DeviceFile.h"

#include <fstream>
#include <sstream>

#include "Classes/net/FUtils.h"

namespace desktop {

namespace {

enum class Kind { Text, Bool, Int };

struct Member {
    const char* name;
    Kind kind;
};

// The check walks this table, so a member missing from it is accepted with whatever type it has. A
// member read elsewhere needs its row here for a wrong type to be reported.
constexpr Member kMembers[] = {
    {"macAddress", Kind::Text},     {"appVersion", Kind::Text}, {"deviceName", Kind::Text},
    {"userAgentPhone", Kind::Text}, {"userAgentTablet", Kind::Text}, {"tablet", Kind::Bool},
    {"releaseVer", Kind::Text},     {"buildVer", Kind::Int},    {"internetType", Kind::Int},
    {"deviceToken", Kind::Text},
};

bool hasKind(const Json::Value& v, Kind kind) {
    switch (kind) {
        case Kind::Text: return v.isString();
        case Kind::Bool: return v.isBool();
        // isInt also requires the number to fit an int, which is how the value is later read.
        case Kind::Int: return v.isInt() && !v.isBool();
    }
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Text: return "a text";
        case Kind::Bool: return "true or false";
        case Kind::Int: return "a whole number";
    }
    return "";
}

// Names the type found in the words kindName uses for the type expected, so the two halves of the
// message read alike.
const char* typeName(const Json::Value& v) {
    switch (v.type()) {
        case Json::nullValue: return "null";
        case Json::intValue:
        case Json::uintValue: return "a whole number";
        case Json::realValue: return "a number with a fraction";
        case Json::stringValue: return "a text";
        case Json::booleanValue: return "true or false";
        case Json::arrayValue: return "an array";
        case Json::objectValue: return "an object";
    }
    return "a value";
}

}  // namespace

bool readDeviceFile(const std::string& path, Json::Value& device, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "device file " + path + " cannot be read";
        return false;
    }
    std::stringstream text;
    // The file is opened as binary and copied whole, so the parser sees its bytes without newline
    // translation.
    text << in.rdbuf();
    return parseDeviceFile(text.str(), path, device, error);
}

bool parseDeviceFile(const std::string& text, const std::string& path, Json::Value& device, std::string& error) {
    std::string why;
    if (!FUtils::JSON::parseText(text, device, &why)) {
        error = "device file " + path + " is not a JSON object: " + why;
        return false;
    }
    if (!device.isObject()) {
        error = "device file " + path + " is not a JSON object";
        return false;
    }
    return true;
}

bool checkDeviceFile(const Json::Value& device, const std::string& path, std::string& error) {
    if (!device.isObject()) {
        error = "device file " + path + " is not a JSON object";
        return false;
    }
    for (const Member& member : kMembers) {
        // isMember tells an absent member from one set to null: the first is skipped, the second
        // goes on to fail the type check.
        if (!device.isMember(member.name)) continue;
        const Json::Value& value = device[member.name];
        if (hasKind(value, member.kind)) continue;
        // For {"buildVer": "12"} the message ends: member "buildVer" is a text, expected a whole
        // number.
        error = "device file " + path + ": member \"" + member.name + "\" is " + typeName(value) + ", expected " +
                kindName(member.kind);
        return false;
    }
    return true;
}

}  // namespace desktop
