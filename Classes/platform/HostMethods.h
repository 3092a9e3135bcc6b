/*
 * Constants that pair a Java class path, a static method name and a JNI descriptor, ready to be
 * handed to HostBridge. The bridge reads the descriptor into argument and result kinds and checks
 * the given values against them, so each descriptor fixes how many arguments a caller passes, in
 * which order and of which kind. A wrong character in a path, name or descriptor raises no error
 * at the call: the caller gets its fallback, and a void call does nothing.
 */
#pragma once
// Every static method of the host that the library calls, in one table, so that the
// fronts and the hosts that answer them agree on the exact names and descriptors.

#include "Classes/platform/HostMethod.h"

namespace HostMethods {

// HostMethod keeps bare pointers; these arrays live as long as the program, so entries can be
// copied freely.
inline constexpr const char kJNIObject[] = "com/quorvane/vexo_kelm_app/JNIObject";
inline constexpr const char kPortal[] = "com/quorvane/vexo_kelm_app/Portal";
inline constexpr const char kDeviceDelegate[] = "qvlib/DeviceDelegate";
inline constexpr const char kQvCodeHelper[] = "com/quorvane/qvcode/lib/QvCodeHelper";
inline constexpr const char kAlertMgr[] = "qvlib/AlertMgr";

// Player and sharing.
inline constexpr HostMethod kPlayVideo{kJNIObject, "playVideo", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kSetPlayerViewVisible{kJNIObject, "setPlayerViewVisible", "(Z)V"};
inline constexpr HostMethod kSetPlayerGone{kJNIObject, "setPlayerGone", "()V"};
// Six strings and no result; a call with five or seven arguments does not fit and never reaches
// the host.
inline constexpr HostMethod kTriggerFacebook{kJNIObject, "triggerFacebook",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kDoFansFaceBook{kJNIObject, "doFansFaceBook", "()V"};
inline constexpr HostMethod kGetInternetType{kJNIObject, "getInternetType", "()I"};
// Same descriptor as kTriggerFacebook but on the Portal class, so the argument check cannot tell
// the two apart if they are mixed up.
inline constexpr HostMethod kSetPostParams{kPortal, "setPostParams",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};

// Webtrends analytics.
inline constexpr HostMethod kWebtrendsOnScreenView{kJNIObject, "WebtrendsOnScreenView",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kWebtrendsOnButtonClick{kJNIObject, "WebtrendsOnButtonClick",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
// Seven strings, against six for the button click and three for the screen view. The bridge checks
// kinds and count only, so texts passed in the wrong order go through unnoticed.
inline constexpr HostMethod kWebtrendsOnMemberData{kJNIObject, "WebtrendsOnMemberData",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};

// Version name and build number.
inline constexpr HostMethod kGetReleaseVer{kDeviceDelegate, "getReleaseVer", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetBuildVer{kDeviceDelegate, "getBuildVer", "()I"};

// Device queries.
inline constexpr HostMethod kDeviceMacAddress{kQvCodeHelper, "deviceMacAddress", "()Ljava/lang/String;"};
inline constexpr HostMethod kDeviceAppVersion{kQvCodeHelper, "deviceAppVersion", "()Ljava/lang/String;"};
inline constexpr HostMethod kDeviceName{kQvCodeHelper, "deviceName", "()Ljava/lang/String;"};
// The one query in this group that takes an argument: the Z inside the parentheses is a boolean
// the caller must pass.
inline constexpr HostMethod kDeviceUserAgent{kQvCodeHelper, "deviceUserAgent", "(Z)Ljava/lang/String;"};
inline constexpr HostMethod kDeviceTablet{kQvCodeHelper, "deviceTablet", "()Z"};

// Web view.
inline constexpr HostMethod kWebViewRectCreate{kQvCodeHelper, "webViewRectCreate", "(IIII)V"};
// Same four ints as the create entry: x, y, width, height.
inline constexpr HostMethod kWebViewRectUpdate{kQvCodeHelper, "webViewRectUpdate", "(IIII)V"};
inline constexpr HostMethod kWebViewRectVisible{kQvCodeHelper, "webViewRectVisible", "(Z)V"};
inline constexpr HostMethod kWebViewLoadRequest{kQvCodeHelper, "webViewLoadRequest", "(Ljava/lang/String;)V"};
// JNI matches names exactly, so the lower-case l in the string has to agree with the Java method,
// whatever the constant is called.
inline constexpr HostMethod kWebViewLoadRequestWithUserAgent{kQvCodeHelper, "webViewloadRequestWithUserAgent",
    "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kWebViewClearAllCookies{kQvCodeHelper, "webViewClearAllCookies", "()V"};
inline constexpr HostMethod kWebViewDestory{kQvCodeHelper, "webViewDestory", "()V"};

// Push channel, picture conversion, analytics.
inline constexpr HostMethod kPushNotificationUpdateDeviceToken{kQvCodeHelper, "PushNotificationUpdateDeviceToken",
    "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kDoGifConverPng{kQvCodeHelper, "doGifConverPng", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kGAISendEvent{kQvCodeHelper, "GAISendEvent",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"};
inline constexpr HostMethod kGAISendView{kQvCodeHelper, "GAISendView", "(Ljava/lang/String;Ljava/lang/String;)V"};
// The int interval stands third, between the category and the name.
inline constexpr HostMethod kGAISendTiming{kQvCodeHelper, "GAISendTiming",
    "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V"};
// The boolean comes last here, while GAITrackException takes it before the description.
inline constexpr HostMethod kGAISendException{kQvCodeHelper, "GAISendException",
    "(Ljava/lang/String;Ljava/lang/String;Z)V"};
inline constexpr HostMethod kGAISendSessionStart{kQvCodeHelper, "GAISendSessionStart", "(Ljava/lang/String;Z)V"};

// Screen readers: the label of the target that just took the focus.
inline constexpr HostMethod kSpeakFocus{kJNIObject, "speakFocus", "(Ljava/lang/String;)V"};

// System alert.
inline constexpr HostMethod kShowAlert{kAlertMgr, "showAlert",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};

}  // namespace HostMethods
