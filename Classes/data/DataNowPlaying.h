#pragma once
// Channel details from the channel query: its name, large logo and introduction.

#include <json/value.h>

#include <string>

struct DataNowPlaying {
    std::string channelname;
    std::string imagecode;  // of the last image of type "02"
    std::string desp;       // of the second entry of "despList"

    void clear() { *this = DataNowPlaying(); }
    void setData(const Json::Value& json);
};
