#pragma once
// The device file's members and their types. Absent members are allowed (the host
// method is then missing and the app's fallback applies); a member of the wrong type,
// null included, is an error that names the member, so a typo does not silently fall
// back.

#include <json/value.h>

#include <string>

namespace desktop {

// Reads the device file at `path` into `device` through the checked JSON reader: a file
// that cannot be read, is not JSON (cut short or nested too deeply included) or is not an
// object is an error naming the file and the reason. Its members are not checked here.
bool readDeviceFile(const std::string& path, Json::Value& device, std::string& error);
// The same for the file's text.
bool parseDeviceFile(const std::string& text, const std::string& path, Json::Value& device, std::string& error);

// `device` is the file's parsed object, `path` names it in the message.
bool checkDeviceFile(const Json::Value& device, const std::string& path, std::string& error);

}  // namespace desktop
