#pragma once
// The native entry points a host drives the library with: the renderer's start entry and
// the engine's frames, touches, keys, pause and resume. The JNI exports of the renderer
// class forward here; a C++ host calls these directly. Each call is reported to the
// host bridge's observer before it acts.

#include <string>

#include "Classes/platform/HostMethod.h"

class HostNatives {
public:
    static constexpr const char* kRendererClass = "com/quorvane/stage/StageRenderer";

    static constexpr HostMethod kInit{kRendererClass, "nativeInit", "(II)V"};
    static constexpr HostMethod kStepFrame{kRendererClass, "nativeStepFrame", "(F)V"};
    static constexpr HostMethod kTouchBegan{kRendererClass, "nativeTouchBegan", "(IFF)V"};
    static constexpr HostMethod kTouchMoved{kRendererClass, "nativeTouchMoved", "(IFF)V"};
    static constexpr HostMethod kTouchEnded{kRendererClass, "nativeTouchEnded", "(IFF)V"};
    static constexpr HostMethod kTouchCancelled{kRendererClass, "nativeTouchCancelled", "(IFF)V"};
    static constexpr HostMethod kKeyDown{kRendererClass, "nativeKeyDown", "(I)Z"};
    static constexpr HostMethod kOnPause{kRendererClass, "nativeOnPause", "()V"};
    static constexpr HostMethod kOnResume{kRendererClass, "nativeOnResume", "()V"};
    static constexpr HostMethod kFocusLabel{kRendererClass, "nativeFocusLabel", "()Ljava/lang/String;"};

    // Codes of nativeKeyDown: the host's back and menu keys, then a remote's direction
    // and OK keys and the keyboard's Tab under the platform's key codes.
    static constexpr int kKeyBack = 1;
    static constexpr int kKeyMenu = 2;
    static constexpr int kKeyDpadUp = 19;
    static constexpr int kKeyDpadDown = 20;
    static constexpr int kKeyDpadLeft = 21;
    static constexpr int kKeyDpadRight = 22;
    static constexpr int kKeyDpadCenter = 23;
    static constexpr int kKeyTab = 61;
    static constexpr int kKeyEnter = 66;
    // Tab with shift held: the previous target.
    static constexpr int kKeyShiftFlag = 0x10000;
    static constexpr int kKeyShiftTab = kKeyShiftFlag | kKeyTab;

    // Surface created with its size in pixels.
    static void init(int width, int height);
    static void stepFrame(float dt);
    // Frame pixels, origin top-left.
    static void touchBegan(int id, float x, float y);
    static void touchMoved(int id, float x, float y);
    static void touchEnded(int id, float x, float y);
    static void touchCancelled(int id, float x, float y);
    // True when the engine took the key; an unknown code is not taken.
    static bool keyDown(int key);
    // What a screen reader says for the focused target, "" when nothing has the focus.
    static std::string focusLabel();
    static void onPause();
    static void onResume();
};
