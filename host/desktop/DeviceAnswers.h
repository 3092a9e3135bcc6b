#pragma once
// The host's device queries answered from the device file. A member that is absent
// leaves its method missing, so the library's fallback applies.

#include <json/value.h>

class InProcessHostBridge;

namespace desktop {

void installDeviceAnswers(InProcessHostBridge& bridge, const Json::Value& device);

}  // namespace desktop
