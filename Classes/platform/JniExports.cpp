// The library's JNI entry points. The VM finds the natives by these exact names, so they
// are C symbols exported from libvexo.so; each forwards to HostNatives.

#include <jni.h>

#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostNatives.h"
#include "Classes/platform/JniHostBridge.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // A library that links this one may make the VM call this a second time.
    auto* installed = dynamic_cast<JniHostBridge*>(&HostBridge::current());
    if (!installed || installed->javaVM() != vm) HostBridge::install(std::make_unique<JniHostBridge>(vm));
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    HostNatives::init(width, height);
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeStepFrame(JNIEnv*, jclass, jfloat dt) {
    HostNatives::stepFrame(dt);
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    HostNatives::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeTouchMoved(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    HostNatives::touchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    HostNatives::touchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeTouchCancelled(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y) {
    HostNatives::touchCancelled(id, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_stage_StageRenderer_nativeKeyDown(JNIEnv*, jclass, jint key) {
    return HostNatives::keyDown(key) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeOnPause(JNIEnv*, jclass) { HostNatives::onPause(); }

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeOnResume(JNIEnv*, jclass) {
    HostNatives::onResume();
}

}  // extern "C"
