#pragma once

#include <json/value.h>

#include <string>

// One live channel: what the guide generator and the stream answer need, and the record
// that the channel list and the channel query answer with.
struct ChannelInfo {
    std::string code;
    std::string name;
    std::string pool;  // the programme pool its guide is drawn from
    double ratio = 1.78;
    Json::Value record;
};
