#pragma once
// A catalogue category of a video, an episode or a shelf.

#include <json/value.h>

#include <string>

struct VideoCategory {
    std::string categorycode;
    std::string categoryname;

    void clear() { *this = VideoCategory(); }
    // A value that is not an object leaves the category empty.
    void setData(const Json::Value& json);
};
