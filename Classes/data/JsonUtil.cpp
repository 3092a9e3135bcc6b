#include "Classes/data/JsonUtil.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

const Json::Value* JsonUtil::member(const Json::Value& json, const char* key) {
    if (!json.isObject()) return nullptr;
    return json.find(key, key + std::strlen(key));
}

namespace {

// Starts reading a member's tree node: its value, and the line before it, where the
// node's links to the next members lie.
void prefetchNode(const Json::Value* value) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(value);
    __builtin_prefetch(reinterpret_cast<const void*>(at));
    __builtin_prefetch(reinterpret_cast<const void*>(at - 64));
}

}  // namespace

void JsonUtil::preload(const Json::Value* const* trees, std::size_t n) {
    // A level counts down its members rather than comparing with its end: the fewer
    // instructions each step takes, the more trees' reads the processor keeps in flight.
    // An array's size is one past its last index, which a built array may leave holes
    // below, so an array still checks for its end.
    struct Level {
        Json::Value::const_iterator at;
        Json::Value::const_iterator end;
        Json::ArrayIndex left = 0;
        bool array = false;
    };
    const auto levelOf = [](const Json::Value& v, Json::ValueType type) {
        const bool array = type == Json::arrayValue;
        return Level{v.begin(), array ? v.end() : Json::Value::const_iterator(), v.size(), array};
    };
    // Deeper members are rare in service answers; they are simply read cold later.
    constexpr std::size_t kMaxDepth = 6;
    struct Walk {
        Level levels[kMaxDepth];
        std::size_t depth = 0;
    };
    const auto isContainer = [](Json::ValueType t) { return t == Json::objectValue || t == Json::arrayValue; };

    Walk walks[kMaxPreloadTrees];
    n = std::min(n, kMaxPreloadTrees);
    std::size_t live = 0;
    for (std::size_t w = 0; w < n; ++w) {
        if (!trees[w] || !isContainer(trees[w]->type())) continue;
        walks[w].levels[0] = levelOf(*trees[w], trees[w]->type());
        walks[w].depth = 1;
        ++live;
    }
    while (live > 0) {
        for (std::size_t w = 0; w < n; ++w) {
            Walk& walk = walks[w];
            if (walk.depth == 0) continue;
            Level& level = walk.levels[walk.depth - 1];
            if (level.left == 0) {
                if (--walk.depth == 0) --live;
                continue;
            }
            if (!level.array) {
                const char* keyEnd = nullptr;
                if (const char* key = level.at.memberName(&keyEnd)) __builtin_prefetch(key);
            }
            const Json::Value& value = *level.at;
            // The next member's address is known once stepped to: start reading it while
            // the other trees take their turn.
            if (--level.left > 0) {
                ++level.at;
                if (level.array && level.at == level.end)
                    level.left = 0;
                else
                    prefetchNode(&*level.at);
            }
            const Json::ValueType type = value.type();
            if (type == Json::stringValue) {
                // Its address, unlike its length, is known without reading the text.
                __builtin_prefetch(value.asCString());
            } else if (isContainer(type) && walk.depth < kMaxDepth) {
                Level& inner = walk.levels[walk.depth++];
                inner = levelOf(value, type);
                if (inner.left > 0) prefetchNode(&*inner.at);
            }
        }
    }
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

std::string_view JsonUtil::view(const Json::Value& value) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.isString() || !value.getString(&begin, &end) || !begin) return std::string_view();
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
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
