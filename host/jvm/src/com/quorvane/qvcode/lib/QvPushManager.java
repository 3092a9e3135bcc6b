package com.quorvane.qvcode.lib;

/** The push channel's way into the library. */
public final class QvPushManager {
    private QvPushManager() {}

    /** The device token the push channel obtained; the library registers the device with it. */
    public static native void nativePushNotificationObtainDeviceToken(String token);
}
