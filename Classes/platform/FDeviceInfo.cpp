/*
 * Serves device facts from static members filled on first need. The tablet answer feeds both the
 * user agent and the device name, so asking for either may query the host for it first.
 */
#include "Classes/platform/FDeviceInfo.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

namespace {

// Fills an empty cache from the host; an empty answer leaves it empty for the next call.
const std::string& cached(std::string& cache, const HostMethod& method, const HostBridge::Args& args = {}) {
    if (cache.empty()) cache = HostBridge::current().callString(method, args);
    return cache;
}

}  // namespace

const std::string& FDeviceInfo::GetUserAgent() {
    // Tested here as well as in cached, because building the argument list below would call
    // IsTablet even with the agent already known.
    if (!g_strUserAgent.empty()) return g_strUserAgent;
    return cached(g_strUserAgent, HostMethods::kDeviceUserAgent, {IsTablet()});
}

const std::string& FDeviceInfo::GetMacAddress() { return cached(g_strMacAddress, HostMethods::kDeviceMacAddress); }

const std::string& FDeviceInfo::GetAppVersion() { return cached(g_strAppVersion, HostMethods::kDeviceAppVersion); }

bool FDeviceInfo::IsTablet() {
    // A separate flag is needed because false is a valid answer and cannot also mean "not asked
    // yet".
    if (!g_bSetTabletDone) {
        g_bIsTablet = HostBridge::current().callBool(HostMethods::kDeviceTablet, {}, false);
        g_bSetTabletDone = true;
    }
    return g_bIsTablet;
}

const std::string& FDeviceInfo::GetDeviceName() {
    if (g_strDeviceName.empty()) g_strDeviceName = IsTablet() ? "Android Tablet" : "Android Phone";
    return g_strDeviceName;
}

void FDeviceInfo::ResetForTests() {
    g_strMacAddress.clear();
    g_strAppVersion.clear();
    g_strUserAgent.clear();
    g_strDeviceName.clear();
    g_bIsTablet = false;
    g_bSetTabletDone = false;
}
