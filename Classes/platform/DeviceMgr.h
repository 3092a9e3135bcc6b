#pragma once
// The version name and build number of the host application, asked on every call.

#include <optional>
#include <string>

class DeviceMgr {
public:
    // None when the host has no such query.
    static std::optional<std::string> getReleaseVer();
    // -1 when the host has no such query.
    static int getBuildVer();
};
