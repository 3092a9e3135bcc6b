#include "Classes/data/JsonUtil.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

const Json::Value* JsonUtil::member(const Json::Value& json, const char* key) {
    if (!json.isObject()) return nullptr;
    return json.find(key, key + std::strlen(key));
}

const Json::Value* JsonUtil::element(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) return nullptr;
    return &array[index];
}

const Json::Value* JsonUtil::array(const Json::Value& json, const char* key) {
    const Json::Value* v = member(json, key);
    return v && v->isArray() ? v : nullptr;
}

std::string JsonUtil::text(const Json::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

bool JsonUtil::isInteger(const Json::Value& value) {
    return value.type() == Json::intValue || value.type() == Json::uintValue;
}

bool JsonUtil::integer(const Json::Value& value, int& out) {
    // isInt() alone would also accept a real such as 4.0.
    if (value.type() == Json::intValue) {
        const Json::LargestInt v = value.asLargestInt();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.type() == Json::uintValue) {
        const Json::LargestUInt v = value.asLargestUInt();
        if (v > static_cast<Json::LargestUInt>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

void JsonUtil::parse(std::string& out, const char* key, const Json::Value& json) {
    const Json::Value* v = member(json, key);
    out = v ? text(*v) : std::string();
}

void JsonUtil::parse(int& out, const char* key, const Json::Value& json) {
    const Json::Value* v = member(json, key);
    if (!v || !integer(*v, out)) out = 0;
}

void JsonUtil::parse(float& out, const char* key, const Json::Value& json) {
    const Json::Value* v = member(json, key);
    out = 0.f;
    // A real beyond float's range has no float value; it reads as absent.
    if (v && v->type() == Json::realValue && std::fabs(v->asDouble()) <= FLT_MAX)
        out = static_cast<float>(v->asDouble());
}

void JsonUtil::parse(bool& out, const char* key, const Json::Value& json) {
    const Json::Value* v = member(json, key);
    out = v && v->isBool() ? v->asBool() : false;
}
