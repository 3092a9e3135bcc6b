#pragma once
// One entry of the channel list: what the channel carousel shows.

#include <json/value.h>

#include <string>

struct DataChannelList {
    std::string channelcode;
    std::string channelname;
    std::string channeltype;
    std::string imagecode;  // of the first of "images"

    void clear() { *this = DataChannelList(); }
    // An empty object (or null) leaves the entry as it is.
    void setData(const Json::Value& json);
};
