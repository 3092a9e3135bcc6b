#pragma once

#include <map>
#include <string>

// Query strings and form bodies as "name=value" pairs separated by "&", decoded.
//
// In a URL's query "+" is a plus like any other byte (the client escapes every value, so a
// password "a+b" arrives as "a%2Bb" and a raw "+" is the same character); only a form
// body reads "+" as a space. "%XX" is the byte XX; a malformed escape stays as it is.
class QueryText {
public:
    enum class Plus { Plus, Space };

    static std::string decode(const std::string& text, Plus plus);
    // Every pair in order; a piece without "=" is a name with an empty value, an empty
    // piece is skipped.
    static std::multimap<std::string, std::string> pairs(const std::string& text, Plus plus);
    // The query of a request target ("" when it has none).
    static std::string queryOf(const std::string& target);
};
