#pragma once
// Strictly typed reads of service answers. A member of the wrong JSON type reads as the
// type's empty value: the service is not trusted to send what it documents, and none of
// these ever throws (jsoncpp's own accessors do on a type mismatch).

#include <json/value.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class JsonUtil {
public:
    // `out` becomes member `key` of `json` when that member has the wanted type, else the
    // empty value ("", 0, 0.0, false). A `json` that is not an object has no members.
    //   text:    a JSON string;
    //   int:     a JSON integer that fits an int (not a quoted number, not 4.0);
    //   float:   a JSON number written with a fraction or an exponent (4.5, 4.0, 1e2; not
    //            4) that fits a float;
    //   bool:    a JSON boolean.
    static void parse(std::string& out, const char* key, const Json::Value& json);
    static void parse(int& out, const char* key, const Json::Value& json);
    static void parse(float& out, const char* key, const Json::Value& json);
    static void parse(bool& out, const char* key, const Json::Value& json);

    // The same reads of a value already found: `out` becomes `value` when it has the
    // wanted type, else the empty value.
    static void read(std::string& out, const Json::Value& value);
    static void read(int& out, const Json::Value& value);
    static void read(float& out, const Json::Value& value);
    static void read(bool& out, const Json::Value& value);

    // Calls `each(i, value)` for every member of `json` named `names[i]`, in one walk over
    // the object rather than one search per name. `names` must be in ascending byte
    // order (the order objects keep their members in). Nothing for a non-object.
    template <std::size_t N, class Each>
    static void members(const Json::Value& json, const std::string_view (&names)[N], Each each) {
        if (!json.isObject()) return;
        std::size_t at = 0;
        // An object's size is its member count: counting down spares an end test per member.
        auto it = json.begin();
        for (Json::ArrayIndex left = json.size(); left > 0 && at < N; --left, ++it) {
            const char* keyEnd = nullptr;
            const char* keyBegin = it.memberName(&keyEnd);
            const std::string_view key(keyBegin, static_cast<std::size_t>(keyEnd - keyBegin));
            int order = 1;
            while (at < N && (order = compareNames(names[at], key)) < 0) ++at;
            if (order == 0) each(at, *it);
        }
    }
    // The members `names[i]` of `json` as `found[i]`, null for each one missing.
    template <std::size_t N>
    static void find(const Json::Value& json, const std::string_view (&names)[N], const Json::Value* (&found)[N]) {
        for (const Json::Value*& f : found) f = nullptr;
        members(json, names, [&found](std::size_t i, const Json::Value& v) { found[i] = &v; });
    }
    // The text members `names[i]` of `json` read into `*fields[i]`, each "" when missing or
    // not a string.
    template <std::size_t N>
    static void texts(const Json::Value& json, const std::string_view (&names)[N], std::string* const (&fields)[N]) {
        for (std::string* field : fields) field->clear();
        members(json, names, [&fields](std::size_t i, const Json::Value& v) { read(*fields[i], v); });
    }
    // Byte order of two names, compared in line: member names are a few bytes long.
    static constexpr int compareNames(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    // True when `names` is in the order `members` needs.
    template <std::size_t N>
    static constexpr bool ascending(const std::string_view (&names)[N]) {
        for (std::size_t i = 1; i < N; ++i)
            if (compareNames(names[i - 1], names[i]) >= 0) return false;
        return true;
    }

    // Reads the members and elements of up to kMaxPreloadTrees trees (their first few
    // levels) once, going round the trees in turn, so that the memory reads of different
    // trees overlap instead of waiting on each other. Records read from the trees right
    // after come from cache: on a large answer, whose nodes lie scattered over the heap,
    // this is cheaper than reading them cold one by one. Only a speed-up: it changes
    // nothing, and null pointers and scalars are skipped.
    static constexpr std::size_t kMaxPreloadTrees = 16;
    static void preload(const Json::Value* const* trees, std::size_t n);

    // Member `key` of `json`, or null when `json` is not an object or has no such member.
    static const Json::Value* member(const Json::Value& json, const char* key);
    // Element `index` of an array, or null for anything else or an index out of range.
    static const Json::Value* element(const Json::Value& array, Json::ArrayIndex index);
    // Member `key` when it is an array, else null.
    static const Json::Value* array(const Json::Value& json, const char* key);

    // The value itself: its text when it is a JSON string, else "".
    static std::string text(const Json::Value& value);
    // The same without a copy; valid while `value` lives.
    static std::string_view view(const Json::Value& value);
    // The value itself as an int when it is a JSON integer in range; false otherwise.
    static bool integer(const Json::Value& value, int& out);
    // True for a JSON integer (as opposed to a number written with a fraction or exponent).
    static bool isInteger(const Json::Value& value);

    enum class Elements { ObjectsOnly, All };
    // One record per element of the array member `key` of `json`, in array order, each
    // read by its `setData(element)`. With ObjectsOnly, elements that are not objects are
    // skipped; with All they give a record read from a non-object (its empty values).
    template <class Record>
    static std::vector<Record> list(const Json::Value& json, const char* key,
                                    Elements which = Elements::ObjectsOnly) {
        return listOf<Record>(array(json, key), which);
    }
    // The same for a value already found: nothing unless it is an array.
    template <class Record>
    static std::vector<Record> listOf(const Json::Value* a, Elements which = Elements::ObjectsOnly) {
        std::vector<Record> out;
        fill(out, a, which);
        return out;
    }
    // The same read into the records `out` already holds, which must each be wholly
    // rewritten by their setData: their strings keep the room they have.
    template <class Record>
    static void fill(std::vector<Record>& out, const Json::Value* a, Elements which = Elements::ObjectsOnly) {
        std::size_t n = 0;
        if (a && a->isArray()) {
            if (out.capacity() < a->size()) out.reserve(a->size());
            for (const Json::Value& e : *a) {
                if (which == Elements::ObjectsOnly && !e.isObject()) continue;
                if (n == out.size()) out.emplace_back();
                out[n++].setData(e);
            }
        }
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
    }
};
