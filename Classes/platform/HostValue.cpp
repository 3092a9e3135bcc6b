/*
 * Reads a value back by kind, and turns it into JSON or a kind into its name. The getters ask the
 * variant for one exact type and never convert, so a mismatch gives the fallback or an empty
 * value; toJson and kindName switch on Kind instead.
 */
#include "Classes/platform/HostValue.h"

// An Int 1 does not count as true: asBool(false) on it gives false.
bool HostValue::asBool(bool fallback) const {
    const bool* v = std::get_if<bool>(&value_);
    return v ? *v : fallback;
}

int HostValue::asInt(int fallback) const {
    const int* v = std::get_if<int>(&value_);
    return v ? *v : fallback;
}

float HostValue::asFloat(float fallback) const {
    const float* v = std::get_if<float>(&value_);
    return v ? *v : fallback;
}

// The reference points into this value, or to a shared empty text that outlives it. In the first
// case it is good only until the value is changed or destroyed.
const std::string& HostValue::asString() const {
    static const std::string empty;
    const std::string* v = std::get_if<std::string>(&value_);
    return v ? *v : empty;
}

const std::vector<int>& HostValue::asIntArray() const {
    static const std::vector<int> empty;
    const auto* v = std::get_if<std::vector<int>>(&value_);
    return v ? *v : empty;
}

const std::vector<float>& HostValue::asFloatArray() const {
    static const std::vector<float> empty;
    const auto* v = std::get_if<std::vector<float>>(&value_);
    return v ? *v : empty;
}

Json::Value HostValue::toJson() const {
    switch (kind()) {
        case Kind::Void: return Json::Value(Json::nullValue);
        case Kind::Boolean: return Json::Value(asBool());
        case Kind::Int: return Json::Value(asInt());
        // Widening keeps the float's exact value, so 0.1f becomes about 0.10000000149.
        case Kind::Float: return Json::Value(static_cast<double>(asFloat()));
        case Kind::String: return Json::Value(asString());
        case Kind::IntArray: {
            Json::Value array(Json::arrayValue);
            for (int v : asIntArray()) array.append(v);
            return array;
        }
        case Kind::FloatArray: {
            Json::Value array(Json::arrayValue);
            for (float v : asFloatArray()) array.append(static_cast<double>(v));
            return array;
        }
    }
    // Reached only if the variant's index lies outside Kind.
    return Json::Value(Json::nullValue);
}

const char* HostValue::kindName(Kind kind) {
    switch (kind) {
        case Kind::Void: return "void";
        case Kind::Boolean: return "boolean";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::String: return "String";
        case Kind::IntArray: return "int[]";
        case Kind::FloatArray: return "float[]";
    }
    return "?";
}
