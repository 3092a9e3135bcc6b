/*
 * Reads a JNI method descriptor from left to right into kinds, and compares argument lists with
 * them. One position runs through the whole parse: readType moves it past each type it accepts,
 * and the parse succeeds only if it stops exactly at the end of the text.
 */
#include "Classes/platform/HostSignature.h"

#include <cstring>

namespace {

// Reads one type at `pos`, advancing it. Void only where a result is read.
std::optional<HostValue::Kind> readType(const std::string& d, size_t& pos, bool isResult) {
    static const char kString[] = "Ljava/lang/String;";
    if (pos >= d.size()) return std::nullopt;
    switch (d[pos]) {
        case 'Z': ++pos; return HostValue::Kind::Boolean;
        case 'I': ++pos; return HostValue::Kind::Int;
        case 'F': ++pos; return HostValue::Kind::Float;
        case 'V':
            if (!isResult) return std::nullopt;
            ++pos;
            return HostValue::Kind::Void;
        case 'L':
            // A text cut short compares unequal, so the position cannot run past the end.
            if (d.compare(pos, std::strlen(kString), kString) != 0) return std::nullopt;
            pos += std::strlen(kString);
            return HostValue::Kind::String;
        case '[':
            if (pos + 1 >= d.size()) return std::nullopt;
            if (d[pos + 1] == 'I') { pos += 2; return HostValue::Kind::IntArray; }
            if (d[pos + 1] == 'F') { pos += 2; return HostValue::Kind::FloatArray; }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(const std::string& descriptor) {
    if (descriptor.empty() || descriptor[0] != '(') return std::nullopt;
    HostSignature signature;
    size_t pos = 1;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        auto kind = readType(descriptor, pos, false);
        if (!kind) return std::nullopt;
        signature.arguments_.push_back(*kind);
    }
    if (pos >= descriptor.size()) return std::nullopt;
    ++pos;
    auto result = readType(descriptor, pos, true);
    // Refuses leftovers after the result, as in "()VI".
    if (!result || pos != descriptor.size()) return std::nullopt;
    signature.result_ = *result;
    return signature;
}

bool HostSignature::accepts(const std::vector<HostValue>& args) const {
    if (args.size() != arguments_.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        // Kinds must be equal, without widening: an Int is refused where a Float is expected.
        if (args[i].kind() != arguments_[i]) return false;
    }
    return true;
}
