package com.quorvane.stage;

/**
 * The renderer's way into the library: surface start, frames, touches, keys, pause and
 * resume. Touch coordinates are surface pixels with the origin at the top left.
 */
public final class StageRenderer {
    public static final int KEY_BACK = 1;
    public static final int KEY_MENU = 2;
    /** A remote's direction and OK keys and the keyboard's Tab, under the platform's key codes. */
    public static final int KEY_DPAD_UP = 19;
    public static final int KEY_DPAD_DOWN = 20;
    public static final int KEY_DPAD_LEFT = 21;
    public static final int KEY_DPAD_RIGHT = 22;
    public static final int KEY_DPAD_CENTER = 23;
    public static final int KEY_TAB = 61;
    public static final int KEY_ENTER = 66;
    /** Added to KEY_TAB while shift is held: the previous target. */
    public static final int KEY_SHIFT_FLAG = 0x10000;

    private StageRenderer() {}

    public static native void nativeInit(int width, int height);

    public static native void nativeStepFrame(float dt);

    public static native void nativeTouchBegan(int id, float x, float y);

    public static native void nativeTouchMoved(int id, float x, float y);

    public static native void nativeTouchEnded(int id, float x, float y);

    public static native void nativeTouchCancelled(int id, float x, float y);

    /** True when the library took the key. */
    public static native boolean nativeKeyDown(int key);

    /** What a screen reader says for the focused target; "" when nothing has the focus. */
    public static native String nativeFocusLabel();

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
