#pragma once
// The host bridge over JNI, used once a Java VM has loaded the library. Every call finds
// the class and the static method by its exact descriptor; a lookup that fails or a call
// that throws leaves no exception pending and gives the caller's fallback.

#include <jni.h>

#include "Classes/platform/HostBridge.h"

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    JavaVM* javaVM() const { return vm_; }
    // The calling thread's environment, attaching the thread to the VM when it is not
    // yet attached (it is detached again when the thread ends). Null without a VM.
    JNIEnv* environment() const;

protected:
    std::optional<HostValue> invoke(const HostMethod& method, const HostSignature& signature, const Args& args,
                                    bool& found) override;

private:
    JavaVM* vm_ = nullptr;
};
