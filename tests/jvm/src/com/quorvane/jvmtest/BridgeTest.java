package com.quorvane.jvmtest;

import com.quorvane.jvmhost.HostCalls;
import com.quorvane.qvcode.lib.QvCodeHelper;
import com.quorvane.stage.StageRenderer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import qvlib.DeviceDelegate;

/**
 * Loads libvexo.so into this JVM and checks the bridge both ways: the library finds and
 * calls the host's static methods by their exact descriptors (and falls back when one is
 * missing), and the host's calls of the native entry points arrive.
 *
 * Argument "full": the host of host/jvm. Argument "bare": a host without deviceTablet()
 * and without the version queries, placed before it on the class path.
 */
public final class BridgeTest {
    private static final String HELPER = "com/quorvane/qvcode/lib/QvCodeHelper";
    private static final String ECHO = "com/quorvane/jvmtest/Echo";
    private static final String STRING_TO_STRING = "(Ljava/lang/String;)Ljava/lang/String;";
    private static final String RENDERER = "com/quorvane/stage/StageRenderer.";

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
        expected.add("to-native " + RENDERER + "nativeOnPause()V [] found");
        expected.add("frame");
        expected.add("to-native " + RENDERER + "nativeOnResume()V [] found");
        for (int i = 0; i < 5; i++) expected.add("frame");
        expected.add("to-native " + RENDERER + "nativeInit(II)V [640,1136] found");
        expected.add("frame");
        same(natives, expected, "native entry points arrive in order with their arguments");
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
