package com.quorvane.qvcode.lib;

import com.quorvane.jvmhost.HostCalls;

/**
 * Device queries, web view, push and analytics helpers of the host. The device answers
 * are plain fields so that a test can set them before the library asks.
 */
public final class QvCodeHelper {
    public static String macAddress = "";
    public static String appVersion = "";
    public static String name = "";
    public static String userAgentPhone = "";
    public static String userAgentTablet = "";
    public static boolean tablet = false;

    private QvCodeHelper() {}

    // -- Device ---------------------------------------------------------------------

    public static String deviceMacAddress() {
        HostCalls.record("QvCodeHelper.deviceMacAddress");
        return macAddress;
    }

    public static String deviceAppVersion() {
        HostCalls.record("QvCodeHelper.deviceAppVersion");
        return appVersion;
    }

    public static String deviceName() {
        HostCalls.record("QvCodeHelper.deviceName");
        return name;
    }

    public static String deviceUserAgent(boolean forTablet) {
        HostCalls.record("QvCodeHelper.deviceUserAgent", forTablet);
        return forTablet ? userAgentTablet : userAgentPhone;
    }

    public static boolean deviceTablet() {
        HostCalls.record("QvCodeHelper.deviceTablet");
        return tablet;
    }

    // -- Web view -------------------------------------------------------------------

    public static void webViewRectCreate(int x, int y, int width, int height) {
        HostCalls.record("QvCodeHelper.webViewRectCreate", x, y, width, height);
    }

    public static void webViewRectUpdate(int x, int y, int width, int height) {
        HostCalls.record("QvCodeHelper.webViewRectUpdate", x, y, width, height);
    }

    public static void webViewRectVisible(boolean visible) {
        HostCalls.record("QvCodeHelper.webViewRectVisible", visible);
    }

    public static void webViewLoadRequest(String url) {
        HostCalls.record("QvCodeHelper.webViewLoadRequest", url);
    }

    public static void webViewloadRequestWithUserAgent(String url, String agent) {
        HostCalls.record("QvCodeHelper.webViewloadRequestWithUserAgent", url, agent);
    }

    public static void webViewClearAllCookies() {
        HostCalls.record("QvCodeHelper.webViewClearAllCookies");
    }

    public static void webViewDestory() {
        HostCalls.record("QvCodeHelper.webViewDestory");
    }

    // -- Push -----------------------------------------------------------------------

    /** A real host obtains a token and answers through QvPushManager later. */
    public static void PushNotificationUpdateDeviceToken(String group, String opt) {
        HostCalls.record("QvCodeHelper.PushNotificationUpdateDeviceToken", group, opt);
    }

    // -- Tracker analytics ----------------------------------------------------------

    public static void GAISendEvent(String tracker, String category, String action, String label, int value) {
        HostCalls.record("QvCodeHelper.GAISendEvent", tracker, category, action, label, value);
    }

    public static void GAISendView(String tracker, String screen) {
        HostCalls.record("QvCodeHelper.GAISendView", tracker, screen);
    }

    public static void GAISendTiming(String tracker, String category, int interval, String name, String label) {
        HostCalls.record("QvCodeHelper.GAISendTiming", tracker, category, interval, name, label);
    }

    public static void GAISendException(String tracker, String description, boolean fatal) {
        HostCalls.record("QvCodeHelper.GAISendException", tracker, description, fatal);
    }

    public static void GAISendSessionStart(String tracker, boolean start) {
        HostCalls.record("QvCodeHelper.GAISendSessionStart", tracker, start);
    }
}
