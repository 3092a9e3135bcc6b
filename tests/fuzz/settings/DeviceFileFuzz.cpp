// Arbitrary bytes as the desktop host's device file: read, checked and answered through
// the host bridge without a crash; a refused file says why and names the file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/platform/DeviceMgr.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "host/desktop/DeviceAnswers.h"
#include "host/desktop/DeviceFile.h"
#include "fuzz/FuzzCheck.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value device;
    std::string error;
    if (!desktop::parseDeviceFile(text, "device.json", device, error) ||
        !desktop::checkDeviceFile(device, "device.json", error)) {
        check(!error.empty() && error.find("device.json") != std::string::npos);
        return 0;
    }
    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    desktop::installDeviceAnswers(bridge, device);
    FDeviceInfo::ResetForTests();
    FDeviceInfo::GetAppVersion();
    FDeviceInfo::GetMacAddress();
    FDeviceInfo::GetDeviceName();
    FDeviceInfo::GetUserAgent();
    FDeviceInfo::IsTablet();
    DeviceMgr::getReleaseVer();
    DeviceMgr::getBuildVer();
    HostBridge::install(nullptr);
    return 0;
}
