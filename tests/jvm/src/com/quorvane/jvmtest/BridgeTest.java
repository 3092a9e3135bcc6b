package com.quorvane.jvmtest;

import com.quorvane.jvmhost.HostCalls;
import com.quorvane.qvcode.lib.QvCodeActivity;
import com.quorvane.qvcode.lib.QvCodeHelper;
import com.quorvane.qvcode.lib.QvPushManager;
import com.quorvane.stage.StageRenderer;
import com.quorvane.vexo_kelm_app.Portal;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import qvlib.AlertMgr;
import qvlib.DeviceDelegate;

/**
 * Loads libvexo.so into this JVM and checks the bridge both ways: the library finds and
 * calls the host's static methods by their exact descriptors (and falls back when one is
 * missing), and the host's calls of the native entry points arrive and reach the
 * library's fronts.
 *
 * Argument "full": the host of host/jvm. Argument "bare": a host whose QvCodeHelper has
 * only the device queries without deviceTablet() (no web view, push or tracker
 * analytics) and without the version queries, placed before it on the class path.
 */
public final class BridgeTest {
    private static final String HELPER = "com/quorvane/qvcode/lib/QvCodeHelper";
    private static final String ECHO = "com/quorvane/jvmtest/Echo";
    private static final String STRING_TO_STRING = "(Ljava/lang/String;)Ljava/lang/String;";
    private static final String RENDERER = "com/quorvane/stage/StageRenderer.";
    private static final String JNI_OBJECT = "com/quorvane/vexo_kelm_app/JNIObject.";
    private static final String S = "Ljava/lang/String;";

    private static final List<String> failures = new ArrayList<>();

    private BridgeTest() {}

    public static void main(String[] args) {
        boolean bare = args.length > 0 && args[0].equals("bare");
        System.loadLibrary("vexo");
        System.loadLibrary("vexo_jvmprobe");

        check(BridgeProbe.usesJniBridge(), "the library uses the JNI bridge once a VM loaded it");
        BridgeProbe.startRecording();

        if (bare) {
            checkBareHostDevice();
        } else {
            checkFullHostDevice();
        }
        checkGenericCalls();
        checkEngineNatives();
        // The application exists from the first nativeInit on, and with it the fronts.
        checkFronts(bare);

        if (failures.isEmpty()) {
            System.out.println("jvm bridge (" + (bare ? "bare" : "full") + " host): all checks passed");
            System.exit(0);
        }
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.exit(1);
    }

    // -- Device queries ---------------------------------------------------------------

    private static void checkFullHostDevice() {
        QvCodeHelper.tablet = true;
        QvCodeHelper.userAgentTablet = "VexoTV/2.1 (tablet) \uD83D\uDCFA \uD840\uDC00";
        QvCodeHelper.userAgentPhone = "VexoTV/2.1 (phone)";
        HostCalls.clear();
        BridgeProbe.takeRecords();

        check(BridgeProbe.isTablet(), "deviceTablet() true makes a tablet");
        QvCodeHelper.tablet = false;
        check(BridgeProbe.isTablet(), "the tablet answer is kept for the process");
        same(BridgeProbe.deviceName(), "Android Tablet", "device name of a tablet");
        same(BridgeProbe.userAgent(), QvCodeHelper.userAgentTablet, "user agent asked for the tablet");
        same(HostCalls.count("QvCodeHelper.deviceTablet"), 1, "deviceTablet() asked once");
        same(HostCalls.all(), Arrays.asList("QvCodeHelper.deviceTablet()",
                "QvCodeHelper.deviceUserAgent(true)"), "host calls of the tablet queries");
        expectRecords(Arrays.asList(
                "to-host " + HELPER + ".deviceTablet()Z [] found",
                "to-host " + HELPER + ".deviceUserAgent(Z)Ljava/lang/String; [true] found"),
                "bridge records of the tablet queries");

        // An empty MAC address is asked again; a real one is kept.
        HostCalls.clear();
        QvCodeHelper.macAddress = "";
        same(BridgeProbe.macAddress(), "", "empty MAC address");
        same(BridgeProbe.macAddress(), "", "empty MAC address again");
        QvCodeHelper.macAddress = "00:11:22:33:44:55";
        same(BridgeProbe.macAddress(), "00:11:22:33:44:55", "MAC address once the host has one");
        QvCodeHelper.macAddress = "66:77:88:99:aa:bb";
        same(BridgeProbe.macAddress(), "00:11:22:33:44:55", "MAC address is kept");
        same(HostCalls.count("QvCodeHelper.deviceMacAddress"), 3, "deviceMacAddress() calls");

        QvCodeHelper.appVersion = "2.1.0";
        same(BridgeProbe.appVersion(), "2.1.0", "application version");

        DeviceDelegate.releaseVer = "2.1.0";
        DeviceDelegate.buildVer = 35;
        same(BridgeProbe.releaseVer(), "2.1.0", "version name");
        same(BridgeProbe.buildVer(), 35, "build number");
        DeviceDelegate.buildVer = 36;
        same(BridgeProbe.buildVer(), 36, "build number is asked every time");
        BridgeProbe.takeRecords();
    }

    private static void checkBareHostDevice() {
        QvCodeHelper.userAgentTablet = "VexoTV/2.1 (tablet)";
        QvCodeHelper.userAgentPhone = "VexoTV/2.1 (phone) \u96FB\u8996";
        HostCalls.clear();
        BridgeProbe.takeRecords();

        check(!BridgeProbe.isTablet(), "without deviceTablet() the device is a phone");
        same(BridgeProbe.deviceName(), "Android Phone", "device name of a phone");
        same(BridgeProbe.userAgent(), QvCodeHelper.userAgentPhone, "user agent asked for the phone");
        same(HostCalls.all(), Arrays.asList("QvCodeHelper.deviceUserAgent(false)"), "host calls of a bare host");
        same(BridgeProbe.releaseVer(), null, "no version name without getReleaseVer()");
        same(BridgeProbe.buildVer(), -1, "build number -1 without getBuildVer()");
        expectRecords(Arrays.asList(
                "to-host " + HELPER + ".deviceTablet()Z [] missing",
                "to-host " + HELPER + ".deviceUserAgent(Z)Ljava/lang/String; [false] found",
                "to-host qvlib/DeviceDelegate.getReleaseVer()Ljava/lang/String; [] missing",
                "to-host qvlib/DeviceDelegate.getBuildVer()I [] missing"),
                "bridge records of a bare host");
    }

    // -- Generic calls ----------------------------------------------------------------

    private static void checkGenericCalls() {
        String[] texts = {
            "plain", "", "\u96FB\u8996\u53F0", "\uD83D\uDE00 grin", "\uD840\uDC00\uD869\uDEB2",
            "nul\u0000inside", "\u00A9 \u20AC",
        };
        for (String text : texts) {
            HostCalls.clear();
            same(BridgeProbe.callString(ECHO, "echo", STRING_TO_STRING, text, "fallback"), text,
                    "round trip of " + escape(text));
            Object[] received = HostCalls.lastArguments("Echo.echo");
            same(received == null ? null : received[0], text, "the host received " + escape(text));
            same(BridgeProbe.utf8Hex(text), hex(text.getBytes(StandardCharsets.UTF_8)),
                    "UTF-8 of " + escape(text));
        }

        same(BridgeProbe.callString(ECHO, "nothing", "()Ljava/lang/String;", null, "fallback"), "",
                "a null String arrives as \"\"");
        same(BridgeProbe.callString("com/quorvane/nowhere/Missing", "echo", STRING_TO_STRING, "x", "fallback"),
                "fallback", "missing class gives the fallback");
        same(BridgeProbe.callString(ECHO, "echo", "(I)Ljava/lang/String;", null, "fallback"), "fallback",
                "a descriptor the bridge cannot fill gives the fallback");
        same(BridgeProbe.callString(ECHO, "echo", "()Ljava/lang/String;", null, "fallback"), "fallback",
                "wrong descriptor gives the fallback");
        same(BridgeProbe.callString(ECHO, "fail", STRING_TO_STRING, "x", "fallback"), "fallback",
                "a host method that throws gives the fallback");
        same(BridgeProbe.callString(ECHO, "echo", STRING_TO_STRING, "after", "fallback"), "after",
                "the bridge works after a throwing call");
        same(BridgeProbe.callInt(ECHO, "twice", "(I)I", 21, -1), 42, "int call");
        same(BridgeProbe.callInt(ECHO, "twice", "(Z)I", 21, -1), -1, "int call with wrong descriptor");
        same(BridgeProbe.callFloat(ECHO, "half", "(F)F", 3.0f, -1.0f), 1.5f, "float call");
        int[] reversed = BridgeProbe.callIntArray(ECHO, "reversed", "([I)[I", new int[] {1, 2, 3});
        same(reversed == null ? null : Arrays.toString(reversed), "[3, 2, 1]", "int array call");

        List<String> records = Arrays.asList(BridgeProbe.takeRecords());
        int n = records.size();
        if (n < 9) {
            failures.add("too few bridge records: " + records);
            return;
        }
        // The last ten calls: nothing, missing class, two wrong descriptors, fail, echo, twice x2, half, reversed.
        List<String> tail = records.subList(n - 10, n);
        same(tail.get(0), "to-host " + ECHO + ".nothing()Ljava/lang/String; [] found", "record of nothing()");
        same(tail.get(1), "to-host com/quorvane/nowhere/Missing.echo" + STRING_TO_STRING + " [\"x\"] missing",
                "record of a missing class");
        same(tail.get(2), "to-host " + ECHO + ".echo(I)Ljava/lang/String; [] missing",
                "record of unfit arguments");
        same(tail.get(3), "to-host " + ECHO + ".echo()Ljava/lang/String; [] missing", "record of a wrong descriptor");
        same(tail.get(4), "to-host " + ECHO + ".fail" + STRING_TO_STRING + " [\"x\"] found",
                "record of a throwing method");
        same(tail.get(9), "to-host " + ECHO + ".reversed([I)[I [[1,2,3]] found", "record of an array call");
    }

    // -- Native entry points ----------------------------------------------------------

    private static void checkEngineNatives() {
        BridgeProbe.takeRecords();
        StageRenderer.nativeInit(640, 1136);
        for (int i = 0; i < 30; i++) StageRenderer.nativeStepFrame(1.0f / 60);
        StageRenderer.nativeTouchBegan(1, 320.0f, 568.0f);
        StageRenderer.nativeTouchMoved(1, 321.0f, 570.0f);
        StageRenderer.nativeTouchEnded(1, 322.0f, 571.0f);
        StageRenderer.nativeTouchBegan(2, 10.0f, 20.0f);
        StageRenderer.nativeTouchCancelled(2, 10.0f, 20.0f);
        StageRenderer.nativeStepFrame(1.0f / 60);
        StageRenderer.nativeKeyDown(StageRenderer.KEY_MENU);
        check(!StageRenderer.nativeKeyDown(9), "an unknown key is not taken");
        // The remote's keys reach the focus; the splash has no target to show or move.
        int[] remote = {StageRenderer.KEY_DPAD_UP, StageRenderer.KEY_DPAD_DOWN, StageRenderer.KEY_DPAD_LEFT,
                StageRenderer.KEY_DPAD_RIGHT, StageRenderer.KEY_DPAD_CENTER, StageRenderer.KEY_ENTER};
        for (int key : remote) check(!StageRenderer.nativeKeyDown(key), "no target on the splash for key " + key);
        same(StageRenderer.nativeFocusLabel(), "", "nothing has the focus on the splash");
        StageRenderer.nativeOnPause();
        StageRenderer.nativeStepFrame(1.0f / 60);
        StageRenderer.nativeOnResume();
        for (int i = 0; i < 5; i++) StageRenderer.nativeStepFrame(1.0f / 60);
        // The surface comes back: a second start rebuilds graphics only.
        StageRenderer.nativeInit(640, 1136);
        StageRenderer.nativeStepFrame(1.0f / 60);

        List<String> natives = new ArrayList<>();
        for (String record : BridgeProbe.takeRecords()) {
            if (!record.startsWith("to-native ")) continue;
            // Frames carry float arguments; only their order matters here.
            natives.add(record.contains(".nativeStepFrame(F)V ") ? "frame" : record);
        }
        List<String> expected = new ArrayList<>();
        expected.add("to-native " + RENDERER + "nativeInit(II)V [640,1136] found");
        for (int i = 0; i < 30; i++) expected.add("frame");
        expected.add("to-native " + RENDERER + "nativeTouchBegan(IFF)V [1,320.0,568.0] found");
        expected.add("to-native " + RENDERER + "nativeTouchMoved(IFF)V [1,321.0,570.0] found");
        expected.add("to-native " + RENDERER + "nativeTouchEnded(IFF)V [1,322.0,571.0] found");
        expected.add("to-native " + RENDERER + "nativeTouchBegan(IFF)V [2,10.0,20.0] found");
        expected.add("to-native " + RENDERER + "nativeTouchCancelled(IFF)V [2,10.0,20.0] found");
        expected.add("frame");
        expected.add("to-native " + RENDERER + "nativeKeyDown(I)Z [2] found");
        expected.add("to-native " + RENDERER + "nativeKeyDown(I)Z [9] found");
        for (int key : remote) expected.add("to-native " + RENDERER + "nativeKeyDown(I)Z [" + key + "] found");
        expected.add("to-native " + RENDERER + "nativeFocusLabel()Ljava/lang/String; [] found");
        expected.add("to-native " + RENDERER + "nativeOnPause()V [] found");
        expected.add("frame");
        expected.add("to-native " + RENDERER + "nativeOnResume()V [] found");
        for (int i = 0; i < 5; i++) expected.add("frame");
        expected.add("to-native " + RENDERER + "nativeInit(II)V [640,1136] found");
        expected.add("frame");
        same(natives, expected, "native entry points arrive in order with their arguments");
    }

    // -- Platform fronts -------------------------------------------------------------

    private static void checkFronts(boolean bare) {
        HostCalls.clear();
        BridgeProbe.takeRecords();
        String found = bare ? " missing" : " found";

        // Player: the record, the view, and the removal answer to a live target only.
        check(BridgeProbe.playSampleRecord("\u65B0\u805E\u53F0"), "the application has its player");
        Object[] played = HostCalls.lastArguments("JNIObject.playVideo");
        String record = played == null ? "" : String.valueOf(played[0]);
        check(record.contains("\"LinkType\" : \"channel\"") && record.contains("\"VideoName\" : \"\u65B0\u805E\u53F0\"")
                && record.contains("\"06:00 news\""), "the host received the styled record: " + record);
        BridgeProbe.setPlayerViewVisible(true);
        BridgeProbe.requestPlayerGone();
        Portal.nativeSetPlayerGoneDone();
        same(BridgeProbe.playerGoneCalls(), 1, "the player-gone answer reaches its target");
        BridgeProbe.dropPlayerGoneTarget();
        Portal.nativeSetPlayerGoneDone();
        same(BridgeProbe.playerGoneCalls(), 1, "the answer after the target died calls nothing");

        // Analytics and push.
        check(BridgeProbe.analyticsAll(), "the application has its analytics manager");
        BridgeProbe.pushChangeGroupCode("member", "cu01");
        QvPushManager.nativePushNotificationObtainDeviceToken("tok-1");
        same(BridgeProbe.pushDeviceToken(), "tok-1", "the device token reaches the push front");

        // Sharing and alerts.
        check(BridgeProbe.share("Title", "Title", "Intro", "http://127.0.0.1/fans", "", ""),
                "the application has its sharing front");
        BridgeProbe.observeAlert("alert_probe");
        BridgeProbe.showAlert("T", "M", null, new String[] {"A", "", "B"});
        AlertMgr.OnClick("alert_probe", 1);
        AlertMgr.OnClick("alert_other", 0);
        same(Arrays.asList(BridgeProbe.takeAlertAnswers()), Arrays.asList("alert_probe:1"),
                "the alert answer is posted under its name");

        // Web view: the host's callbacks reach the delegate until the view is destroyed.
        check(BridgeProbe.webViewCreate(10, 20, 100, 50, true), "a web view is made with or without the host's");
        BridgeProbe.webViewDrive("http://127.0.0.1/page", "Agent/1");
        check(!QvCodeActivity.nativeWebViewShouldStartLoadWithRequest("http://127.0.0.1/next", 2),
                "the delegate's answer reaches the host");
        QvCodeActivity.nativeWebViewDidStartLoad(0);
        QvCodeActivity.nativeWebViewDidFinishLoad(0);
        QvCodeActivity.nativeWebViewDidSFailLoadWithError(-6, "timeout");
        same(Arrays.asList(BridgeProbe.takeWebViewCalls()),
                Arrays.asList("should http://127.0.0.1/next 2", "start", "finish", "fail -6 timeout"),
                "page events reach the web view's delegate");
        BridgeProbe.webViewDestroy();
        check(QvCodeActivity.nativeWebViewShouldStartLoadWithRequest("http://127.0.0.1/next", 2),
                "without a web view every load is allowed");
        QvCodeActivity.nativeWebViewDidFinishLoad(0);
        same(BridgeProbe.takeWebViewCalls().length, 0, "a destroyed web view's delegate hears nothing");

        List<String> records = new ArrayList<>();
        for (String line : BridgeProbe.takeRecords()) {
            // The record's text is checked above.
            boolean play = line.startsWith("to-host " + JNI_OBJECT + "playVideo(" + S + ")V [\"{");
            records.add(play ? (line.endsWith(" found") ? "playVideo found" : line) : line);
        }
        String helper = "to-host " + HELPER + ".";
        String portal = "to-native com/quorvane/vexo_kelm_app/Portal.nativeSetPlayerGoneDone()V [] found";
        String activity = "to-native com/quorvane/qvcode/lib/QvCodeActivity.";
        List<String> expected = Arrays.asList(
                "playVideo found",
                "to-host " + JNI_OBJECT + "setPlayerViewVisible(Z)V [true] found",
                "to-host " + JNI_OBJECT + "setPlayerGone()V [] found",
                portal,
                portal,
                helper + "GAISendEvent(" + S + S + S + S + "I)V [\"UA-1\",\"cat\",\"act\",\"lab\",7]" + found,
                helper + "GAISendView(" + S + S + ")V [\"UA-1\",\"screen\"]" + found,
                helper + "GAISendTiming(" + S + S + "I" + S + S + ")V [\"UA-1\",\"load\",1500,\"epg\",\"day\"]" + found,
                helper + "GAISendException(" + S + S + "Z)V [\"UA-1\",\"boom\",true]" + found,
                helper + "GAISendSessionStart(" + S + "Z)V [\"UA-1\",true]" + found,
                "to-host " + JNI_OBJECT + "WebtrendsOnScreenView(" + S + S + S + ")V [\"s1\",\"s2\",\"s3\"] found",
                "to-host " + JNI_OBJECT + "WebtrendsOnButtonClick(" + S + S + S + S + S + S
                        + ")V [\"b1\",\"b2\",\"b3\",\"b4\",\"b5\",\"b6\"] found",
                "to-host " + JNI_OBJECT + "WebtrendsOnMemberData(" + S + S + S + S + S + S + S
                        + ")V [\"m1\",\"m2\",\"m3\",\"m4\",\"m5\",\"m6\",\"m7\"] found",
                helper + "PushNotificationUpdateDeviceToken(" + S + S + ")V [\"member\",\"cu01\"]" + found,
                "to-native com/quorvane/qvcode/lib/QvPushManager.nativePushNotificationObtainDeviceToken(" + S
                        + ")V [\"tok-1\"] found",
                "to-host " + JNI_OBJECT + "triggerFacebook(" + S + S + S + S + S + S
                        + ")V [\"Title\",\"Title\",\"Intro\",\"http://127.0.0.1/fans\",\"\",\"\"] found",
                "to-host qvlib/AlertMgr.showAlert(" + S + S + S + S + ")V [\"T\",\"M\",\"\",\"A, ,B\"] found",
                "to-native qvlib/AlertMgr.OnClick(" + S + "I)V [\"alert_probe\",1] found",
                "to-native qvlib/AlertMgr.OnClick(" + S + "I)V [\"alert_other\",0] found",
                helper + "webViewRectCreate(IIII)V [10,20,100,50]" + found,
                helper + "webViewRectUpdate(IIII)V [80,65,100,50]" + found,
                helper + "webViewRectUpdate(IIII)V [130,90,200,100]" + found,
                helper + "webViewRectVisible(Z)V [false]" + found,
                helper + "webViewLoadRequest(" + S + ")V [\"http://127.0.0.1/page\"]" + found,
                helper + "webViewloadRequestWithUserAgent(" + S + S + ")V [\"http://127.0.0.1/page\",\"Agent/1\"]"
                        + found,
                helper + "webViewClearAllCookies()V []" + found,
                activity + "nativeWebViewShouldStartLoadWithRequest(" + S + "I)Z [\"http://127.0.0.1/next\",2] found",
                activity + "nativeWebViewDidStartLoad(I)V [0] found",
                activity + "nativeWebViewDidFinishLoad(I)V [0] found",
                activity + "nativeWebViewDidSFailLoadWithError(I" + S + ")V [-6,\"timeout\"] found",
                helper + "webViewDestory()V []" + found,
                activity + "nativeWebViewShouldStartLoadWithRequest(" + S + "I)Z [\"http://127.0.0.1/next\",2] found",
                activity + "nativeWebViewDidFinishLoad(I)V [0] found");
        same(records, expected, "bridge records of the fronts");

        List<String> calls = new ArrayList<>();
        for (String call : HostCalls.all()) {
            if (!call.startsWith("JNIObject.playVideo(")) calls.add(call);
        }
        List<String> expectedCalls = new ArrayList<>(Arrays.asList(
                "JNIObject.setPlayerViewVisible(true)", "JNIObject.setPlayerGone()"));
        if (!bare) {
            expectedCalls.addAll(Arrays.asList(
                    "QvCodeHelper.GAISendEvent(UA-1, cat, act, lab, 7)", "QvCodeHelper.GAISendView(UA-1, screen)",
                    "QvCodeHelper.GAISendTiming(UA-1, load, 1500, epg, day)",
                    "QvCodeHelper.GAISendException(UA-1, boom, true)", "QvCodeHelper.GAISendSessionStart(UA-1, true)"));
        }
        expectedCalls.addAll(Arrays.asList("JNIObject.WebtrendsOnScreenView(s1, s2, s3)",
                "JNIObject.WebtrendsOnButtonClick(b1, b2, b3, b4, b5, b6)",
                "JNIObject.WebtrendsOnMemberData(m1, m2, m3, m4, m5, m6, m7)"));
        if (!bare) expectedCalls.add("QvCodeHelper.PushNotificationUpdateDeviceToken(member, cu01)");
        expectedCalls.addAll(Arrays.asList(
                "JNIObject.triggerFacebook(Title, Title, Intro, http://127.0.0.1/fans, , )",
                "AlertMgr.showAlert(T, M, , A, ,B)"));
        if (!bare) {
            expectedCalls.addAll(Arrays.asList("QvCodeHelper.webViewRectCreate(10, 20, 100, 50)",
                    "QvCodeHelper.webViewRectUpdate(80, 65, 100, 50)", "QvCodeHelper.webViewRectUpdate(130, 90, 200, 100)",
                    "QvCodeHelper.webViewRectVisible(false)", "QvCodeHelper.webViewLoadRequest(http://127.0.0.1/page)",
                    "QvCodeHelper.webViewloadRequestWithUserAgent(http://127.0.0.1/page, Agent/1)",
                    "QvCodeHelper.webViewClearAllCookies()", "QvCodeHelper.webViewDestory()"));
        }
        same(calls, expectedCalls, "host calls of the fronts");
    }

    // -- Helpers ----------------------------------------------------------------------

    private static void expectRecords(List<String> expected, String what) {
        same(Arrays.asList(BridgeProbe.takeRecords()), expected, what);
    }

    private static void check(boolean condition, String what) {
        if (!condition) failures.add(what);
    }

    private static void same(Object actual, Object expected, String what) {
        boolean equal = actual == null ? expected == null : actual.equals(expected);
        if (!equal) failures.add(what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    private static String hex(byte[] bytes) {
        StringBuilder out = new StringBuilder();
        for (byte b : bytes) out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }

    private static String escape(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04X", (int) c));
            }
        }
        return out.append('"').toString();
    }
}
