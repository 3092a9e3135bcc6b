#pragma once
// The native methods through which the host answers the platform fronts: the player
// gone, a device token, the web view's page events and an alert's button. The JNI
// exports forward here; a C++ host calls these directly. Each call is reported to the
// host bridge's observer before it acts.

#include <cstdint>
#include <string>

#include "Classes/platform/HostMethod.h"

class FrontNatives {
public:
    static constexpr const char* kPortalClass = "com/quorvane/vexo_kelm_app/Portal";
    static constexpr const char* kPushManagerClass = "com/quorvane/qvcode/lib/QvPushManager";
    static constexpr const char* kActivityClass = "com/quorvane/qvcode/lib/QvCodeActivity";
    static constexpr const char* kAlertMgrClass = "qvlib/AlertMgr";

    static constexpr HostMethod kSetPlayerGoneDone{kPortalClass, "nativeSetPlayerGoneDone", "()V"};
    static constexpr HostMethod kPushNotificationObtainDeviceToken{
        kPushManagerClass, "nativePushNotificationObtainDeviceToken", "(Ljava/lang/String;)V"};
    static constexpr HostMethod kWebViewShouldStartLoadWithRequest{
        kActivityClass, "nativeWebViewShouldStartLoadWithRequest", "(Ljava/lang/String;I)Z"};
    static constexpr HostMethod kWebViewDidStartLoad{kActivityClass, "nativeWebViewDidStartLoad", "(I)V"};
    static constexpr HostMethod kWebViewDidFinishLoad{kActivityClass, "nativeWebViewDidFinishLoad", "(I)V"};
    static constexpr HostMethod kWebViewDidSFailLoadWithError{kActivityClass, "nativeWebViewDidSFailLoadWithError",
                                                              "(ILjava/lang/String;)V"};
    static constexpr HostMethod kAlertOnClick{kAlertMgrClass, "OnClick", "(Ljava/lang/String;I)V"};

    // The host removed its player: the callback stored by setPlayerGoneInAndroid runs.
    static void setPlayerGoneDone();
    // The push channel's device token: the device registers with the push server.
    static void pushNotificationObtainDeviceToken(const std::string& token);
    // Whether the current web view may load `url`; true without a listener.
    static bool webViewShouldStartLoadWithRequest(const std::string& url, int navigationType);
    static void webViewDidStartLoad(int unused);
    static void webViewDidFinishLoad(int unused);
    static void webViewDidSFailLoadWithError(int errorCode, const std::string& message);
    // The user chose `buttonIndex` of the alert answered under `name`.
    static void alertOnClick(const std::string& name, std::int32_t buttonIndex);
};
