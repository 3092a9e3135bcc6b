package com.quorvane.jvmtest;

/**
 * Natives of the test's probe library, which reaches into libvexo.so: the bridge's
 * generic calls, the device facades, and a record of every bridge crossing.
 */
final class BridgeProbe {
    private BridgeProbe() {}

    static native boolean usesJniBridge();

    /** From now on every crossing of the bridge is recorded. */
    static native void startRecording();

    /**
     * The crossings since the last take, one line each:
     * "to-host|to-native CLASS.METHODSIG ARGS-AS-JSON found|missing".
     */
    static native String[] takeRecords();

    /** Calls a static method with one String argument, or none when arg is null. */
    static native String callString(String cls, String method, String sig, String arg, String fallback);

    static native int callInt(String cls, String method, String sig, int arg, int fallback);

    static native float callFloat(String cls, String method, String sig, float arg, float fallback);

    /** Null when the call gave the fallback. */
    static native int[] callIntArray(String cls, String method, String sig, int[] arg);

    /** Hex of the UTF-8 bytes the library makes of the string. */
    static native String utf8Hex(String text);

    static native String userAgent();

    static native String macAddress();

    static native String appVersion();

    static native String deviceName();

    static native boolean isTablet();

    /** Null when the host has no version name query. */
    static native String releaseVer();

    static native int buildVer();
}
