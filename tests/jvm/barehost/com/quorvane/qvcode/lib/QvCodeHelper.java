package com.quorvane.qvcode.lib;

import com.quorvane.jvmhost.HostCalls;

/**
 * A host that cannot tell a tablet from a phone (no deviceTablet()) and has no web view,
 * push channel or tracker analytics.
 */
public final class QvCodeHelper {
    public static String macAddress = "";
    public static String appVersion = "";
    public static String name = "";
    public static String userAgentPhone = "";
    public static String userAgentTablet = "";
    public static boolean tablet = false;

    private QvCodeHelper() {}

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
}
