/*
 * Turns a host call into a JNI static method call and copies the answer back into a HostValue.
 * invoke() gets the calling thread's JNIEnv from environment(), looks up class and method,
 * converts the arguments with toJava(), and lets the signature's result kind choose the Call
 * function. Local references live in a frame that ends with the call, so results are copied into
 * C++ values before it closes. An exception raised along the way is cleared before returning,
 * while one that was already pending on entry is left in place.
 */
#include "Classes/platform/JniHostBridge.h"

#include "Classes/platform/JniText.h"
#include "engine/base/Log.h"

namespace {

const char kTag[] = "JniHostBridge";

// Detaches a thread that the bridge attached, when the thread ends.
struct AttachedThread {
    // Set by environment() after a successful attach. Null means the thread was not attached here,
    // so it must not be detached here either.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread, because DetachCurrentThread acts on the thread that runs it and the destructor
// runs on the ending thread.
thread_local AttachedThread t_attached;

// Every local reference made during one call is released with the frame.
class LocalFrame {
public:
    // PushLocalFrame gives 0 on success. On failure it leaves an OutOfMemoryError pending, which
    // the caller must clear after asking pushed().
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        // Popping without a successful push would release a frame that belongs to the caller. The
        // null argument means that no reference is carried out of the frame.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    bool pushed() const { return pushed_; }
    // A copy would pop the same frame a second time.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool pushed_;
};

// Text for the log only: "a/B", "f" and "()V" give "a/B.f()V".
std::string describe(const HostMethod& method) {
    return std::string(method.classPath) + "." + method.name + method.signature;
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// An empty vector gives a Java array of length 0, not null. Null means the allocation failed, with
// an exception pending.
jintArray newIntArray(JNIEnv* env, const std::vector<int>& values) {
    jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
    if (array && !values.empty()) {
        std::vector<jint> copy(values.begin(), values.end());
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
    }
    return array;
}

jfloatArray newFloatArray(JNIEnv* env, const std::vector<float>& values) {
    jfloatArray array = env->NewFloatArray(static_cast<jsize>(values.size()));
    if (array && !values.empty()) {
        std::vector<jfloat> copy(values.begin(), values.end());
        env->SetFloatArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
    }
    return array;
}

// Java value of one argument; false when it could not be made (exception pending).
bool toJava(JNIEnv* env, const HostValue& value, jvalue& out) {
    // jvalue is a union and carries no type, so the member written here must be the one the
    // method's descriptor makes the VM read.
    switch (value.kind()) {
        case HostValue::Kind::Boolean: out.z = value.asBool() ? JNI_TRUE : JNI_FALSE; return true;
        case HostValue::Kind::Int: out.i = value.asInt(); return true;
        case HostValue::Kind::Float: out.f = value.asFloat(); return true;
        case HostValue::Kind::String: out.l = JniText::toJava(env, value.asString()); return out.l != nullptr;
        case HostValue::Kind::IntArray: out.l = newIntArray(env, value.asIntArray()); return out.l != nullptr;
        case HostValue::Kind::FloatArray: out.l = newFloatArray(env, value.asFloatArray()); return out.l != nullptr;
        // Void is meaningful only as a result; as an argument it makes the call fail before Java
        // is reached.
        case HostValue::Kind::Void: return false;
    }
    return false;
}

// Copies the elements out, so the value outlives the local frame. A null array gives the same
// empty vector as an array of length 0.
HostValue intArrayValue(JNIEnv* env, jobject object) {
    std::vector<int> values;
    if (auto array = static_cast<jintArray>(object)) {
        std::vector<jint> copy(static_cast<size_t>(env->GetArrayLength(array)));
        if (!copy.empty()) env->GetIntArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
        values.assign(copy.begin(), copy.end());
    }
    return HostValue(std::move(values));
}

HostValue floatArrayValue(JNIEnv* env, jobject object) {
    std::vector<float> values;
    if (auto array = static_cast<jfloatArray>(object)) {
        std::vector<jfloat> copy(static_cast<size_t>(env->GetArrayLength(array)));
        if (!copy.empty()) env->GetFloatArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
        values.assign(copy.begin(), copy.end());
    }
    return HostValue(std::move(values));
}

}  // namespace

JNIEnv* JniHostBridge::environment() const {
    if (!vm_) return nullptr;
    void* env = nullptr;
    // GetEnv only asks and never attaches. Just the detached state leads on to an attach; an
    // unsupported version, for instance, gives null.
    jint state = vm_->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    // Arms the detach at thread end. Later calls on this thread find it attached and return early,
    // so the attach is paid for once.
    t_attached.vm = vm_;
    return attached;
}

std::optional<HostValue> JniHostBridge::invoke(const HostMethod& method, const HostSignature& signature,
                                               const Args& args, bool& found) {
    JNIEnv* env = environment();
    if (!env) return std::nullopt;
    // An exception left by someone else is not ours to swallow, and no call may be made
    // over it.
    if (env->ExceptionCheck()) {
        stage::log(stage::LogLevel::Warn, kTag, "exception already pending; not calling " + describe(method));
        return std::nullopt;
    }
    // Each argument leaves at most one local reference, and the class and an object result need
    // two more. Three arguments ask for a capacity of 7.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 4);
    if (!frame.pushed()) {
        clearException(env);
        return std::nullopt;
    }
    jclass cls = env->FindClass(method.classPath);
    if (!cls) {
        clearException(env);
        return std::nullopt;
    }
    // A failed lookup returns null and also raises NoSuchMethodError, which has to be cleared
    // before control goes back to Java or to another JNI call.
    jmethodID id = env->GetStaticMethodID(cls, method.name, method.signature);
    if (!id) {
        clearException(env);
        return std::nullopt;
    }
    // Set between lookup and call, so the caller can tell a method that does not exist from one
    // that exists but could not be given its arguments or threw.
    found = true;

    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!toJava(env, args[i], values[i])) {
            clearException(env);
            stage::log(stage::LogLevel::Warn, kTag, "could not pass the arguments of " + describe(method));
            return std::nullopt;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();

    // Stays default-constructed for a void method, so a void call that succeeds still returns a
    // value and not nullopt.
    HostValue result;
    switch (signature.result()) {
        case HostValue::Kind::Void:
            env->CallStaticVoidMethodA(cls, id, argv);
            break;
        case HostValue::Kind::Boolean:
            result = HostValue(env->CallStaticBooleanMethodA(cls, id, argv) == JNI_TRUE);
            break;
        case HostValue::Kind::Int:
            result = HostValue(static_cast<int>(env->CallStaticIntMethodA(cls, id, argv)));
            break;
        case HostValue::Kind::Float:
            result = HostValue(static_cast<float>(env->CallStaticFloatMethodA(cls, id, argv)));
            break;
        case HostValue::Kind::String: {
            jobject text = env->CallStaticObjectMethodA(cls, id, argv);
            // Reading a string or an array with an exception pending is not allowed in JNI, so the
            // object is converted only after a normal return.
            if (!env->ExceptionCheck()) result = HostValue(JniText::toUtf8(env, static_cast<jstring>(text)));
            break;
        }
        case HostValue::Kind::IntArray: {
            jobject array = env->CallStaticObjectMethodA(cls, id, argv);
            if (!env->ExceptionCheck()) result = intArrayValue(env, array);
            break;
        }
        case HostValue::Kind::FloatArray: {
            jobject array = env->CallStaticObjectMethodA(cls, id, argv);
            if (!env->ExceptionCheck()) result = floatArrayValue(env, array);
            break;
        }
    }
    // The one check for every result kind. After a throw the returned primitive has no meaning, so
    // the result built above is dropped.
    if (clearException(env)) {
        stage::log(stage::LogLevel::Warn, kTag, "host method threw: " + describe(method));
        return std::nullopt;
    }
    return result;
}
