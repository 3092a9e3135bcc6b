package qvlib;

import com.quorvane.jvmhost.HostCalls;

/** System alerts: shown for the library, answered through OnClick. */
public final class AlertMgr {
    private AlertMgr() {}

    /** buttons: the button texts joined by ",". */
    public static void showAlert(String title, String message, String third, String buttons) {
        HostCalls.record("AlertMgr.showAlert", title, message, third, buttons);
    }

    /** The user chose a button; the library posts the answer under the notification name. */
    public static native void OnClick(String notificationName, int buttonIndex);
}
