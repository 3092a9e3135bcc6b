#pragma once
// What the host bridge tells its observer about one crossing between the library and the
// host: a call of a host method, or a native entry point called by the host.

#include <string>
#include <vector>

#include <json/value.h>

#include "Classes/platform/HostValue.h"

struct HostCallRecord {
    enum class Direction { ToHost, ToNative };

    Direction direction = Direction::ToHost;
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<HostValue> args;
    // Whether the host method was found; native entry points are always found.
    bool found = false;
    // The host's answer; void for void methods, failed calls and native entry points.
    HostValue result;

    static const char* directionName(Direction direction);

    // {"dir", "class", "method", "sig", "args", "found"}: a host-log line without its time.
    Json::Value toJson() const;
};
