package com.quorvane.stage;

/**
 * The renderer's way into the library: surface start, frames, touches, keys, pause and
 * resume. Touch coordinates are surface pixels with the origin at the top left.
 */
public final class StageRenderer {
    public static final int KEY_BACK = 1;
    public static final int KEY_MENU = 2;

    private StageRenderer() {}

    public static native void nativeInit(int width, int height);

    public static native void nativeStepFrame(float dt);

    public static native void nativeTouchBegan(int id, float x, float y);

    public static native void nativeTouchMoved(int id, float x, float y);

    public static native void nativeTouchEnded(int id, float x, float y);

    public static native void nativeTouchCancelled(int id, float x, float y);

    /** True when the library took the key. */
    public static native boolean nativeKeyDown(int key);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
