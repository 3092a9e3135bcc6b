/*
 * Receives calls from the host and passes them to the front concerned. Each method reports its
 * arguments to the bridge first, so an observer sees the call before its effects, and even when no
 * delegate is there to hear it.
 */
#include "Classes/platform/FrontNatives.h"

#include "Classes/platform/AlertMgr.h"
#include "Classes/platform/CCWebViewImplAndroid.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/Player.h"
#include "Classes/platform/PushNotification.h"

void FrontNatives::setPlayerGoneDone() {
    HostBridge::reportToNative(kSetPlayerGoneDone, {});
    onSetPlayerGoneDone();
}

void FrontNatives::pushNotificationObtainDeviceToken(const std::string& token) {
    HostBridge::reportToNative(kPushNotificationObtainDeviceToken, {token});
    PushNotification::SaveDeviceToken(token);
}

// The delegate's answer goes back to the host as the return value; the report carries only the
// question.
bool FrontNatives::webViewShouldStartLoadWithRequest(const std::string& url, int navigationType) {
    HostBridge::reportToNative(kWebViewShouldStartLoadWithRequest, {url, navigationType});
    return CCWebViewImplAndroid::shouldStartLoadWithRequest(url, navigationType);
}

// The number is reported to the observer but goes no further, as didStartLoad takes no argument.
void FrontNatives::webViewDidStartLoad(int unused) {
    HostBridge::reportToNative(kWebViewDidStartLoad, {unused});
    CCWebViewImplAndroid::didStartLoad();
}

void FrontNatives::webViewDidFinishLoad(int unused) {
    HostBridge::reportToNative(kWebViewDidFinishLoad, {unused});
    CCWebViewImplAndroid::didFinishLoad();
}

void FrontNatives::webViewDidSFailLoadWithError(int errorCode, const std::string& message) {
    HostBridge::reportToNative(kWebViewDidSFailLoadWithError, {errorCode, message});
    CCWebViewImplAndroid::didFailLoadWithError(errorCode, message);
}

void FrontNatives::alertOnClick(const std::string& name, std::int32_t buttonIndex) {
    // The cast hands the bridge a plain int, whatever type std::int32_t stands for on the
    // platform.
    HostBridge::reportToNative(kAlertOnClick, {name, static_cast<int>(buttonIndex)});
    AlertMgr::OnClick(name, buttonIndex);
}
