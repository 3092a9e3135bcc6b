#pragma once
// One argument or result of a call across the host bridge: the few Java kinds the host
// methods use. A Java String is UTF-8 text here; a null String is "".

#include <string>
#include <variant>
#include <vector>

#include <json/value.h>

class HostValue {
public:
    enum class Kind { Void, Boolean, Int, Float, String, IntArray, FloatArray };

    HostValue() = default;
    HostValue(bool value) : value_(value) {}
    HostValue(int value) : value_(value) {}
    HostValue(float value) : value_(value) {}
    HostValue(const char* value) : value_(std::string(value ? value : "")) {}
    HostValue(std::string value) : value_(std::move(value)) {}
    HostValue(std::vector<int> value) : value_(std::move(value)) {}
    HostValue(std::vector<float> value) : value_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isVoid() const { return kind() == Kind::Void; }

    // The value when it is of the asked kind, otherwise the fallback (or an empty one).
    bool asBool(bool fallback = false) const;
    int asInt(int fallback = 0) const;
    float asFloat(float fallback = 0.0f) const;
    const std::string& asString() const;
    const std::vector<int>& asIntArray() const;
    const std::vector<float>& asFloatArray() const;

    // For call logs: void is null, arrays are JSON arrays.
    Json::Value toJson() const;

    bool operator==(const HostValue& other) const { return value_ == other.value_; }
    bool operator!=(const HostValue& other) const { return !(*this == other); }

    static const char* kindName(Kind kind);

private:
    // The order of the alternatives is the order of Kind.
    std::variant<std::monostate, bool, int, float, std::string, std::vector<int>, std::vector<float>> value_;
};
