package com.quorvane.jvmhost;

import java.util.ArrayList;
import java.util.List;

/**
 * Every call the library makes into this host, in order, as "Class.method(arg, ...)".
 * Host methods record themselves first thing, so a test can check what reached Java.
 */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Object[]> arguments = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            line.append(String.valueOf(args[i]));
        }
        calls.add(line.append(')').toString());
        arguments.add(args.clone());
    }

    /** The recorded calls, oldest first. */
    public static synchronized List<String> all() {
        return new ArrayList<>(calls);
    }

    /** How often the method ("Class.method") was called. */
    public static synchronized int count(String method) {
        int n = 0;
        for (String call : calls) {
            if (call.startsWith(method + "(")) n++;
        }
        return n;
    }

    /** The arguments of the method's latest call, or null when it was never called. */
    public static synchronized Object[] lastArguments(String method) {
        for (int i = calls.size() - 1; i >= 0; i--) {
            if (calls.get(i).startsWith(method + "(")) return arguments.get(i).clone();
        }
        return null;
    }

    public static synchronized void clear() {
        calls.clear();
        arguments.clear();
    }
}
