package com.quorvane.qvcode.lib;

import com.quorvane.jvmhost.HostCalls;

/**
 * Device queries, web view, push and picture helpers of the host. The device answers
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
}
