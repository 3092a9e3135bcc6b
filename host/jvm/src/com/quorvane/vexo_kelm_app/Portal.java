package com.quorvane.vexo_kelm_app;

import com.quorvane.jvmhost.HostCalls;

/** The portal activity: share texts of the detail view, and the player's removal answer. */
public final class Portal {
    private Portal() {}

    public static void setPostParams(String t1, String t2, String t3, String t4, String t5, String t6) {
        HostCalls.record("Portal.setPostParams", t1, t2, t3, t4, t5, t6);
    }

    /** The player asked for by JNIObject.setPlayerGone() is gone. */
    public static native void nativeSetPlayerGoneDone();
}
