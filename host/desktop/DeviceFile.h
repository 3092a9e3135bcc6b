#pragma once
// The device file's members and their types. Absent members are allowed (the host
// method is then missing and the app's fallback applies); a member of the wrong type,
// null included, is an error that names the member, so a typo does not silently fall
// back.

#include <json/value.h>

#include <string>

namespace desktop {

// `device` is the file's parsed object, `path` names it in the message.
bool checkDeviceFile(const Json::Value& device, const std::string& path, std::string& error);

}  // namespace desktop
