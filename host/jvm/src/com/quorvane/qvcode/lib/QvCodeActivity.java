package com.quorvane.qvcode.lib;

/** The web view's page events, reported to the library's current web view. */
public final class QvCodeActivity {
    private QvCodeActivity() {}

    /** Whether the page may go to url; true when the library has no listener. */
    public static native boolean nativeWebViewShouldStartLoadWithRequest(String url, int navigationType);

    public static native void nativeWebViewDidStartLoad(int unused);

    public static native void nativeWebViewDidFinishLoad(int unused);

    public static native void nativeWebViewDidSFailLoadWithError(int errorCode, String message);
}
