/*
 * Two host queries that differ in how a missing method shows: an empty optional for the name, -1
 * for the number.
 */
#include "Classes/platform/DeviceMgr.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

std::optional<std::string> DeviceMgr::getReleaseVer() {
    std::optional<HostValue> answer = HostBridge::current().tryCall(HostMethods::kGetReleaseVer);
    if (!answer) return std::nullopt;
    return answer->asString();
}

int DeviceMgr::getBuildVer() { return HostBridge::current().callInt(HostMethods::kGetBuildVer, {}, -1); }
