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

void JsonUtil::read(std::string& out, const Json::Value& value) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (value.isString() && value.getString(&begin, &end) && begin)
        out.assign(begin, end);
    else
        out.clear();
}

void JsonUtil::read(int& out, const Json::Value& value) {
    if (!integer(value, out)) out = 0;
}

void JsonUtil::read(float& out, const Json::Value& value) {
    out = 0.f;
    // A real beyond float's range has no float value; it reads as absent.
    if (value.type() == Json::realValue && std::fabs(value.asDouble()) <= FLT_MAX)
        out = static_cast<float>(value.asDouble());
}

void JsonUtil::read(bool& out, const Json::Value& value) { out = value.isBool() && value.asBool(); }

namespace {

template <class T>
void readMember(T& out, const char* key, const Json::Value& json) {
    const Json::Value* v = JsonUtil::member(json, key);
    if (v)
        JsonUtil::read(out, *v);
    else
        out = T();
}

}  // namespace

void JsonUtil::parse(std::string& out, const char* key, const Json::Value& json) { readMember(out, key, json); }
void JsonUtil::parse(int& out, const char* key, const Json::Value& json) { readMember(out, key, json); }
void JsonUtil::parse(float& out, const char* key, const Json::Value& json) { readMember(out, key, json); }
void JsonUtil::parse(bool& out, const char* key, const Json::Value& json) { readMember(out, key, json); }
