package qvlib;

import com.quorvane.jvmhost.HostCalls;

/** The host application's version name and build number. */
public final class DeviceDelegate {
    public static String releaseVer = "";
    public static int buildVer = 0;

    private DeviceDelegate() {}

    public static String getReleaseVer() {
        HostCalls.record("DeviceDelegate.getReleaseVer");
        return releaseVer;
    }

    public static int getBuildVer() {
        HostCalls.record("DeviceDelegate.getBuildVer");
        return buildVer;
    }
}
