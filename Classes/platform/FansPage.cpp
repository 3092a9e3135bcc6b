/*
 * Passes the request to the host with no arguments and no answer back.
 */
#include "Classes/platform/FansPage.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

namespace FansPage {

void doFansFaceBookJNI() { HostBridge::current().callVoid(HostMethods::kDoFansFaceBook); }

}  // namespace FansPage
