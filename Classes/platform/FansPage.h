#pragma once
// The service's fan page, opened by the host.

namespace FansPage {

// Asks the host to open the fan page; nothing when the host has no such method.
void doFansFaceBookJNI();

}  // namespace FansPage
