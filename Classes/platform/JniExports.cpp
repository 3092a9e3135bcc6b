// The library's JNI entry points. The VM finds the natives by these exact names, so they
// are C symbols exported from libvexo.so; each forwards to HostNatives or FrontNatives.
// In a JNI name "_" of a package or class becomes "_1".

#include <jni.h>

#include "Classes/platform/FrontNatives.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostNatives.h"
#include "Classes/platform/JniHostBridge.h"
#include "Classes/platform/JniText.h"

extern "C" {

// Runs when the VM loads the library and makes sure the process's host bridge is one that holds
// this VM. The dynamic_cast gives null when the current bridge is of another kind, such as an
// InProcessHostBridge, and that bridge is then replaced.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // A library that links this one may make the VM call this a second time.
    auto* installed = dynamic_cast<JniHostBridge*>(&HostBridge::current());
    // A bridge already bound to the same VM stays in place, so a repeated call changes nothing; a
    // different VM pointer gets a new bridge, because the old one would attach threads to the
    // wrong VM.
    if (!installed || installed->javaVM() != vm) HostBridge::install(std::make_unique<JniHostBridge>(vm));
    // The VM refuses to load the library when this returns a version it does not support.
    return JNI_VERSION_1_4;
}

// The jclass parameter marks a static native. Parameter types and order have to match the Java
// declaration, since the short symbol name carries no descriptor and the VM cannot detect a
// mismatch.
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

// The bool is turned into JNI_TRUE or JNI_FALSE explicitly, so Java receives exactly 1 or 0.
JNIEXPORT jboolean JNICALL Java_com_quorvane_stage_StageRenderer_nativeKeyDown(JNIEnv*, jclass, jint key) {
    return HostNatives::keyDown(key) ? JNI_TRUE : JNI_FALSE;
}

// Returns a new local reference, which the VM releases after handing it to the Java caller. When
// memory runs out the result is null with an exception pending, so no further JNI call belongs
// after the conversion.
JNIEXPORT jstring JNICALL Java_com_quorvane_stage_StageRenderer_nativeFocusLabel(JNIEnv* env, jclass) {
    return JniText::toJava(env, HostNatives::focusLabel());
}

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeOnPause(JNIEnv*, jclass) { HostNatives::onPause(); }

JNIEXPORT void JNICALL Java_com_quorvane_stage_StageRenderer_nativeOnResume(JNIEnv*, jclass) {
    HostNatives::onResume();
}

// -- The fronts' answers (instance or static methods: the receiver is not used) -------------

JNIEXPORT void JNICALL Java_com_quorvane_vexo_1kelm_1app_Portal_nativeSetPlayerGoneDone(JNIEnv*, jobject) {
    // The symbol reads back as com.quorvane.vexo_kelm_app.Portal: each "_1" is an underscore of
    // the package, each plain "_" a separator.
    FrontNatives::setPlayerGoneDone();
}

JNIEXPORT void JNICALL Java_com_quorvane_qvcode_lib_QvPushManager_nativePushNotificationObtainDeviceToken(
    JNIEnv* env, jobject, jstring token) {
    // A null token arrives as "", so the callee cannot tell a null string from an empty one.
    FrontNatives::pushNotificationObtainDeviceToken(JniText::toUtf8(env, token));
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_qvcode_lib_QvCodeActivity_nativeWebViewShouldStartLoadWithRequest(
    JNIEnv* env, jobject, jstring url, jint navigationType) {
    // Java waits for this result, so the decision has to be made within the call and cannot be
    // answered later.
    return FrontNatives::webViewShouldStartLoadWithRequest(JniText::toUtf8(env, url), navigationType) ? JNI_TRUE
                                                                                                       : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorvane_qvcode_lib_QvCodeActivity_nativeWebViewDidStartLoad(JNIEnv*, jobject,
                                                                                            jint value) {
    FrontNatives::webViewDidStartLoad(value);
}

JNIEXPORT void JNICALL Java_com_quorvane_qvcode_lib_QvCodeActivity_nativeWebViewDidFinishLoad(JNIEnv*, jobject,
                                                                                             jint value) {
    FrontNatives::webViewDidFinishLoad(value);
}

// The method name has to stay letter for letter as the Java class declares it; a spelling changed
// on one side alone makes the Java call fail with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_quorvane_qvcode_lib_QvCodeActivity_nativeWebViewDidSFailLoadWithError(
    JNIEnv* env, jobject, jint errorCode, jstring message) {
    FrontNatives::webViewDidSFailLoadWithError(errorCode, JniText::toUtf8(env, message));
}

// This native has no "native" prefix and sits in the top-level package qvlib, so the symbol
// resolves to the method OnClick of qvlib.AlertMgr.
JNIEXPORT void JNICALL Java_qvlib_AlertMgr_OnClick(JNIEnv* env, jobject, jstring name, jint buttonIndex) {
    FrontNatives::alertOnClick(JniText::toUtf8(env, name), buttonIndex);
}

}  // extern "C"
