#pragma once
// One line of the host log: a host call as JSON, stamped with the app time. The play
// record and other arguments carry tokens and passwords; they are masked as the app's own
// log masks them unless the person debugging asked to see them.

#include <json/value.h>

#include "Classes/platform/HostCallRecord.h"

namespace desktop {

Json::Value hostLogLine(const HostCallRecord& record, double appTime, bool showSecrets);

}  // namespace desktop
