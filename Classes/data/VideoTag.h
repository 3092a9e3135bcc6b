#pragma once
// A free-form tag of a video or episode.

#include <json/value.h>

#include <string>

struct VideoTag {
    std::string tagcode;
    std::string tagname;

    void clear() { *this = VideoTag(); }
    void setData(const Json::Value& json);
};
