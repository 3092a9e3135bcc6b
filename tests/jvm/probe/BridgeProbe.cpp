// Natives of com.quorvane.jvmtest.BridgeProbe: reach the bridge and the device facades
// of the already loaded libvexo.so from Java, and record every bridge crossing.

#include <jni.h>

#include <string>
#include <vector>

#include <json/writer.h>

#include "Classes/platform/DeviceMgr.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/JniHostBridge.h"
#include "Classes/platform/JniText.h"

namespace {

std::vector<std::string>& recorded() {
    static std::vector<std::string> lines;
    return lines;
}

std::string line(const HostCallRecord& record) {
    Json::Value args(Json::arrayValue);
    for (const HostValue& arg : record.args) args.append(arg.toJson());
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return std::string(HostCallRecord::directionName(record.direction)) + " " + record.classPath + "." +
           record.method + record.signature + " " + Json::writeString(builder, args) + " " +
           (record.found ? "found" : "missing");
}

jstring java(JNIEnv* env, const std::string& text) { return JniText::toJava(env, text); }
std::string text(JNIEnv* env, jstring value) { return JniText::toUtf8(env, value); }

// The method named by Java strings; the texts live as long as the struct.
struct Method {
    std::string classPath, name, signature;
    Method(JNIEnv* env, jstring cls, jstring method, jstring sig)
        : classPath(text(env, cls)), name(text(env, method)), signature(text(env, sig)) {}
    HostMethod get() const { return HostMethod{classPath.c_str(), name.c_str(), signature.c_str()}; }
};

}  // namespace

extern "C" {

// Keeps the VM from running libvexo.so's own JNI_OnLoad again through this library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_usesJniBridge(JNIEnv*, jclass) {
    return dynamic_cast<JniHostBridge*>(&HostBridge::current()) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_startRecording(JNIEnv*, jclass) {
    HostBridge::setObserver([](const HostCallRecord& record) { recorded().push_back(line(record)); });
}

JNIEXPORT jobjectArray JNICALL Java_com_quorvane_jvmtest_BridgeProbe_takeRecords(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    lines.swap(recorded());
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; out && i < lines.size(); ++i) {
        jstring item = java(env, lines[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), item);
        env->DeleteLocalRef(item);
    }
    return out;
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callString(JNIEnv* env, jclass, jstring cls,
                                                                          jstring method, jstring sig, jstring arg,
                                                                          jstring fallback) {
    Method m(env, cls, method, sig);
    HostBridge::Args args;
    if (arg) args.push_back(text(env, arg));
    return java(env, HostBridge::current().callString(m.get(), args, text(env, fallback)));
}

JNIEXPORT jint JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callInt(JNIEnv* env, jclass, jstring cls,
                                                                    jstring method, jstring sig, jint arg,
                                                                    jint fallback) {
    Method m(env, cls, method, sig);
    return HostBridge::current().callInt(m.get(), {static_cast<int>(arg)}, fallback);
}

JNIEXPORT jfloat JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callFloat(JNIEnv* env, jclass, jstring cls,
                                                                        jstring method, jstring sig, jfloat arg,
                                                                        jfloat fallback) {
    Method m(env, cls, method, sig);
    return HostBridge::current().callFloat(m.get(), {static_cast<float>(arg)}, fallback);
}

JNIEXPORT jintArray JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callIntArray(JNIEnv* env, jclass, jstring cls,
                                                                              jstring method, jstring sig,
                                                                              jintArray arg) {
    Method m(env, cls, method, sig);
    std::vector<jint> in(arg ? static_cast<size_t>(env->GetArrayLength(arg)) : 0);
    if (!in.empty()) env->GetIntArrayRegion(arg, 0, static_cast<jsize>(in.size()), in.data());
    auto result = HostBridge::current().tryCall(m.get(), {std::vector<int>(in.begin(), in.end())});
    if (!result) return nullptr;
    const std::vector<int>& values = result->asIntArray();
    std::vector<jint> out(values.begin(), values.end());
    jintArray array = env->NewIntArray(static_cast<jsize>(out.size()));
    if (array && !out.empty()) env->SetIntArrayRegion(array, 0, static_cast<jsize>(out.size()), out.data());
    return array;
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_utf8Hex(JNIEnv* env, jclass, jstring value) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text(env, value)) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return java(env, hex);
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_userAgent(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetUserAgent());
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_macAddress(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetMacAddress());
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_appVersion(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetAppVersion());
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_deviceName(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetDeviceName());
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_isTablet(JNIEnv*, jclass) {
    return FDeviceInfo::IsTablet() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_releaseVer(JNIEnv* env, jclass) {
    std::optional<std::string> name = DeviceMgr::getReleaseVer();
    return name ? java(env, *name) : nullptr;
}

JNIEXPORT jint JNICALL Java_com_quorvane_jvmtest_BridgeProbe_buildVer(JNIEnv*, jclass) {
    return DeviceMgr::getBuildVer();
}

}  // extern "C"
