#pragma once
// A category of a live channel.

#include <json/value.h>

#include <string>

struct Category {
    std::string categorycode;
    std::string categoryname;

    void clear() { *this = Category(); }
    void setData(const Json::Value& json);
};
