#include "Classes/data/UserInfo.h"

#include <cctype>
#include <climits>

#include "Classes/data/JsonUtil.h"

namespace {

const Json::Value& section(const Json::Value& response, const char* key) {
    static const Json::Value kNone;
    const Json::Value* v = JsonUtil::member(response, key);
    return v ? *v : kNone;
}

// The decimal integer at the start of `text` (blanks skipped, a sign allowed), clamped to
// int; false when the text does not begin with one.
bool leadingInt(const std::string& text, int& out) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

}  // namespace

void UserInfo::setData(const Json::Value& response) {
    const Json::Value& service = section(response, "service");
    const Json::Value& user = section(response, "user");
    const Json::Value& device = section(response, "device");

    JsonUtil::parse(iCsId, "csid", service);
    csid = std::to_string(iCsId);
    JsonUtil::parse(userprivilege, "userprivilege", service);
    leadingInt(userprivilege, iUserPrivilege);

    JsonUtil::parse(strCuId, "cuid", user);
    // A user id sent as a number is still the user's id; dropping it would sign the
    // user in without one.
    if (const Json::Value* cuid = JsonUtil::member(user, "cuid"); cuid && JsonUtil::isInteger(*cuid))
        strCuId = cuid->isInt64() ? std::to_string(cuid->asLargestInt())
                                  : std::to_string(cuid->asLargestUInt());
    JsonUtil::parse(accounttype, "accounttype", user);
    JsonUtil::parse(email, "email", user);

    JsonUtil::parse(devicecode, "devicecode", device);
    JsonUtil::parse(deviceid, "deviceid", device);
    deviceidText = std::to_string(deviceid);

    JsonUtil::parse(validtime, "validtime", service);
}
