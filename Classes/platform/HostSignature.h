#pragma once
// A JNI method descriptor such as "(ILjava/lang/String;)Z", read into the kinds of its
// arguments and result. Only the kinds the host bridge can carry are accepted.

#include <optional>
#include <string>
#include <vector>

#include "Classes/platform/HostValue.h"

class HostSignature {
public:
    // Null for a malformed descriptor or one with a kind the bridge cannot carry.
    static std::optional<HostSignature> parse(const std::string& descriptor);

    const std::vector<HostValue::Kind>& arguments() const { return arguments_; }
    HostValue::Kind result() const { return result_; }

    // True when `args` match the argument kinds one for one.
    bool accepts(const std::vector<HostValue>& args) const;

private:
    std::vector<HostValue::Kind> arguments_;
    HostValue::Kind result_ = HostValue::Kind::Void;
};
