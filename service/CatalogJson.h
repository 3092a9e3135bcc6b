#pragma once

#include <json/value.h>

#include <string>
#include <vector>

// Reading catalogue files and answers without ever touching a member of the wrong type:
// jsoncpp's accessors throw on a type mismatch, so every read goes through these.
class CatalogJson {
public:
    // Parses the file at `path`; on failure `error` names the file and the reason.
    static bool readFile(const std::string& path, Json::Value& out, std::string& error);

    static bool has(const Json::Value& object, const char* key);
    static std::string text(const Json::Value& object, const char* key, const std::string& fallback = "");
    static int integer(const Json::Value& object, const char* key, int fallback = 0);
    static double number(const Json::Value& object, const char* key, double fallback = 0.0);
    static bool boolean(const Json::Value& object, const char* key, bool fallback = false);
    // The member when it is an array (or object), else a shared empty value of that kind.
    static const Json::Value& array(const Json::Value& object, const char* key);
    static const Json::Value& object(const Json::Value& object, const char* key);
    // The text elements of an array member; other elements are skipped.
    static std::vector<std::string> texts(const Json::Value& object, const char* key);

    // Compact UTF-8 text, as every answer is written.
    static std::string write(const Json::Value& value);
};
