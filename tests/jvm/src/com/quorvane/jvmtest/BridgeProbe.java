package com.quorvane.jvmtest;

/**
 * Natives of the test's probe library, which reaches into libvexo.so: the bridge's
 * generic calls, the device facades, the platform fronts, and a record of every bridge
 * crossing.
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

    // -- Platform fronts --------------------------------------------------------------

    /** Plays a live record of one channel; false when the application has no player. */
    static native boolean playSampleRecord(String channelName);

    static native void setPlayerViewVisible(boolean visible);

    /** Asks the host to remove the player, with a probe object as the answer's target. */
    static native void requestPlayerGone();

    /** The player-gone target dies. */
    static native void dropPlayerGoneTarget();

    /** How often the player-gone target was called. */
    static native int playerGoneCalls();

    /** Every analytics operation once, then the three Webtrends functions. */
    static native boolean analyticsAll();

    static native void pushChangeGroupCode(String group, String opt);

    static native String pushDeviceToken();

    static native boolean share(String t1, String t2, String t3, String t4, String t5, String t6);

    static native void showAlert(String title, String message, String third, String[] buttons);

    /** From now on answers posted under name are written down. */
    static native void observeAlert(String name);

    /** The alert answers seen since the last take, as "name:index". */
    static native String[] takeAlertAnswers();

    /** A web view of that frame; with listen, a delegate that refuses every load. */
    static native boolean webViewCreate(int x, int y, int w, int h, boolean listen);

    /** Anchor (0.5, 0.5), move to (30, 40), resize to 200 x 100, hide, then the page calls. */
    static native void webViewDrive(String url, String agent);

    static native void webViewDestroy();

    /** The delegate's calls since the last take. */
    static native String[] takeWebViewCalls();
}
