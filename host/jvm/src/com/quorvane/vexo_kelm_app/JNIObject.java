package com.quorvane.vexo_kelm_app;

import com.quorvane.jvmhost.HostCalls;

/** The activity's side of the bridge: player, sharing, analytics, network state. */
public final class JNIObject {
    /** The network type the host reports; 2 is the value the library tests for. */
    public static int internetType = 0;

    private JNIObject() {}

    public static int getInternetType() {
        HostCalls.record("JNIObject.getInternetType");
        return internetType;
    }

    // -- Player -----------------------------------------------------------------------

    /** Plays one play-parameter record, given as JSON text. */
    public static void playVideo(String record) {
        HostCalls.record("JNIObject.playVideo", record);
    }

    public static void setPlayerViewVisible(boolean visible) {
        HostCalls.record("JNIObject.setPlayerViewVisible", visible);
    }

    /** Removes the player; a real host answers with Portal.nativeSetPlayerGoneDone() once it is gone. */
    public static void setPlayerGone() {
        HostCalls.record("JNIObject.setPlayerGone");
    }

    // -- Screen readers ---------------------------------------------------------------

    /** The label of the target that just took the focus, for the host's screen reader. */
    public static void speakFocus(String label) {
        HostCalls.record("JNIObject.speakFocus", label);
    }

    // -- Sharing ----------------------------------------------------------------------

    public static void triggerFacebook(String t1, String t2, String t3, String t4, String t5, String t6) {
        HostCalls.record("JNIObject.triggerFacebook", t1, t2, t3, t4, t5, t6);
    }

    public static void doFansFaceBook() {
        HostCalls.record("JNIObject.doFansFaceBook");
    }

    // -- Webtrends analytics ----------------------------------------------------------

    public static void WebtrendsOnScreenView(String a1, String a2, String a3) {
        HostCalls.record("JNIObject.WebtrendsOnScreenView", a1, a2, a3);
    }

    public static void WebtrendsOnButtonClick(String a1, String a2, String a3, String a4, String a5, String a6) {
        HostCalls.record("JNIObject.WebtrendsOnButtonClick", a1, a2, a3, a4, a5, a6);
    }

    public static void WebtrendsOnMemberData(String a1, String a2, String a3, String a4, String a5, String a6,
            String a7) {
        HostCalls.record("JNIObject.WebtrendsOnMemberData", a1, a2, a3, a4, a5, a6, a7);
    }
}
