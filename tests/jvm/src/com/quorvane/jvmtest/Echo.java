package com.quorvane.jvmtest;

import com.quorvane.jvmhost.HostCalls;

/** Host methods that hand back what they were given, to check the bridge's conversions. */
public final class Echo {
    private Echo() {}

    public static String echo(String text) {
        HostCalls.record("Echo.echo", text);
        return text;
    }

    public static String nothing() {
        HostCalls.record("Echo.nothing");
        return null;
    }

    public static String fail(String text) {
        HostCalls.record("Echo.fail", text);
        throw new IllegalStateException("the host failed on purpose");
    }

    public static int twice(int value) {
        return 2 * value;
    }

    public static float half(float value) {
        return value / 2;
    }

    public static int[] reversed(int[] values) {
        int[] out = new int[values.length];
        for (int i = 0; i < values.length; i++) out[i] = values[values.length - 1 - i];
        return out;
    }
}
