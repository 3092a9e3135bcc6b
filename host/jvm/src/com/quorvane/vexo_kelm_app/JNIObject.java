package com.quorvane.vexo_kelm_app;

import com.quorvane.jvmhost.HostCalls;

/** The activity's side of the bridge: player, sharing, network state. */
public final class JNIObject {
    /** The network type the host reports; 2 is the value the library tests for. */
    public static int internetType = 0;

    private JNIObject() {}

    public static int getInternetType() {
        HostCalls.record("JNIObject.getInternetType");
        return internetType;
    }
}
