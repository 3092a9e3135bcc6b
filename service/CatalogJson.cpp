/*
 * Reads JSON members by key with a type check first, and gives the fallback when the member is
 * absent or of another type. The typed readers share one lookup that yields null instead of
 * throwing. It also parses whole files and writes values as compact text.
 */
#include "service/CatalogJson.h"

#include <json/writer.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "Classes/net/FUtils.h"

namespace {

// jsoncpp's find throws on a value that is neither an object nor null, hence the test first. It
// takes the key as a begin and end pointer.
const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

}  // namespace

bool CatalogJson::readFile(const std::string& path, Json::Value& out, std::string& error) {
    // Binary mode keeps the bytes as they are on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (!FUtils::JSON::parseText(text.str(), out, &why)) {
        error = path + ": not valid JSON: " + why;
        return false;
    }
    return true;
}

// True also for a member that is present but null or of an unexpected type, for which the typed
// readers still give their fallback.
bool CatalogJson::has(const Json::Value& object, const char* key) { return member(object, key) != nullptr; }

// An empty string in the file is returned as it is; the fallback covers only a missing member or
// one that is not text.
std::string CatalogJson::text(const Json::Value& object, const char* key, const std::string& fallback) {
    const Json::Value* v = member(object, key);
    return v && v->isString() ? v->asString() : fallback;
}

// A number with a fraction, such as 2.5, or one beyond the range of int gives the fallback instead
// of being cut.
int CatalogJson::integer(const Json::Value& object, const char* key, int fallback) {
    const Json::Value* v = member(object, key);
    return v && v->isInt() ? v->asInt() : fallback;
}

double CatalogJson::number(const Json::Value& object, const char* key, double fallback) {
    const Json::Value* v = member(object, key);
    return v && v->isNumeric() ? v->asDouble() : fallback;
}

bool CatalogJson::boolean(const Json::Value& object, const char* key, bool fallback) {
    const Json::Value* v = member(object, key);
    return v && v->isBool() ? v->asBool() : fallback;
}

// The result refers into `object` or to the shared empty array, so `object` must outlive its use.
const Json::Value& CatalogJson::array(const Json::Value& object, const char* key) {
    static const Json::Value kEmpty(Json::arrayValue);
    const Json::Value* v = member(object, key);
    return v && v->isArray() ? *v : kEmpty;
}

const Json::Value& CatalogJson::object(const Json::Value& object, const char* key) {
    static const Json::Value kEmpty(Json::objectValue);
    const Json::Value* v = member(object, key);
    return v && v->isObject() ? *v : kEmpty;
}

std::vector<std::string> CatalogJson::texts(const Json::Value& object, const char* key) {
    std::vector<std::string> out;
    for (const Json::Value& e : array(object, key))
        if (e.isString()) out.push_back(e.asString());
    return out;
}

std::string CatalogJson::write(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    // Ranks and ratios are short decimals; 17 digits would print 4.1 as 4.0999999999999996.
    builder["precision"] = 10;
    return Json::writeString(builder, value);
}
