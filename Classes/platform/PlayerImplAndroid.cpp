/*
 * Forwards each player operation to a static Java method through the current host bridge, with the
 * record or the flag as its single argument.
 */
#include "Classes/platform/PlayerImplAndroid.h"

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"

std::unique_ptr<PlayerImpl> __createSystemPlayer() { return std::make_unique<PlayerImplAndroid>(); }

void PlayerImplAndroid::doPlayVideo(const std::string& record) {
    HostBridge::current().callVoid(HostMethods::kPlayVideo, {record});
}

void PlayerImplAndroid::setPlayerViewVisible(bool visible) {
    HostBridge::current().callVoid(HostMethods::kSetPlayerViewVisible, {visible});
}
