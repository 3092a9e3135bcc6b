#pragma once
// A static Java method of the host, named the way JNI looks it up: class path with
// slashes, method name, exact descriptor.

struct HostMethod {
    const char* classPath;
    const char* name;
    const char* signature;
};
