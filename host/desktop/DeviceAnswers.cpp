/*
 * Turns members of the device file into fixed answers on the bridge. The values are read once, at
 * installation, and captured by copy, so later changes to the JSON have no effect and it need not
 * outlive the call. A member of another type is treated like an absent one and gets no handler.
 */
#include "host/desktop/DeviceAnswers.h"

#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"

namespace desktop {

namespace {

using Args = HostBridge::Args;

void answerString(InProcessHostBridge& bridge, const HostMethod& method, const Json::Value& device,
                  const char* member) {
    const Json::Value& v = device[member];
    if (!v.isString()) return;
    std::string text = v.asString();
    bridge.setHandler(method, [text](const Args&) { return HostValue(text); });
}

}  // namespace

void installDeviceAnswers(InProcessHostBridge& bridge, const Json::Value& device) {
    if (!device.isObject()) return;
    answerString(bridge, HostMethods::kDeviceMacAddress, device, "macAddress");
    answerString(bridge, HostMethods::kDeviceAppVersion, device, "appVersion");
    answerString(bridge, HostMethods::kDeviceName, device, "deviceName");
    answerString(bridge, HostMethods::kGetReleaseVer, device, "releaseVer");
    const Json::Value& phone = device["userAgentPhone"];
    const Json::Value& tabletAgent = device["userAgentTablet"];
    if (phone.isString() || tabletAgent.isString()) {
        std::string p = phone.isString() ? phone.asString() : "";
        // The tablet text falls back to the phone's, but not the reverse. With only the phone text
        // "P", both queries give "P"; with only the tablet text "T", a phone query gives an empty
        // text. A call without arguments counts as a phone query.
        std::string t = tabletAgent.isString() ? tabletAgent.asString() : p;
        bridge.setHandler(HostMethods::kDeviceUserAgent,
                          [p, t](const Args& args) { return HostValue(!args.empty() && args[0].asBool() ? t : p); });
    }
    if (device["tablet"].isBool()) {
        bool tablet = device["tablet"].asBool();
        bridge.setHandler(HostMethods::kDeviceTablet, [tablet](const Args&) { return HostValue(tablet); });
    }
    if (device["buildVer"].isInt()) {
        int build = device["buildVer"].asInt();
        bridge.setHandler(HostMethods::kGetBuildVer, [build](const Args&) { return HostValue(build); });
    }
    if (device["internetType"].isInt()) {
        int type = device["internetType"].asInt();
        bridge.setHandler(HostMethods::kGetInternetType, [type](const Args&) { return HostValue(type); });
    }
}

}  // namespace desktop
