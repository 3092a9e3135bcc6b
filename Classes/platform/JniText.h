#pragma once
// Text between UTF-8 and Java strings. JNI's own UTF functions speak modified UTF-8,
// which writes characters outside the BMP as two three-byte surrogates and U+0000 as two
// bytes; going through UTF-16 keeps emoji and rare CJK characters intact both ways.

#include <string>

#include <jni.h>

class JniText {
public:
    // Malformed UTF-8 becomes U+FFFD, one per bad byte.
    static std::u16string toUtf16(const std::string& utf8);
    // An unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(const std::u16string& utf16);

    // "" for a null string.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference; null (with an exception pending) when the VM is out of memory.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
};
