#pragma once
// A live channel with its logos, categories and stream addresses.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/Category.h"
#include "Classes/data/Description.h"
#include "Classes/data/Image.h"

class SingleChannel {
public:
    SingleChannel() = default;
    virtual ~SingleChannel() = default;
    SingleChannel(const SingleChannel&) = default;
    SingleChannel(SingleChannel&&) = default;
    SingleChannel& operator=(const SingleChannel&) = default;
    SingleChannel& operator=(SingleChannel&&) = default;

    virtual void clear();
    // Reads the channel; the stream addresses come from another answer and are kept.
    void setData(const Json::Value& json);

    int ordernum = 0;
    std::string channelcode;
    std::string channelname;
    std::string channeltype;
    std::vector<Image> images;         // every element, a non-object one empty
    std::vector<Category> categorys;   // the service's spelling; every element
    Description description;
    std::string offshelftime;
    std::string onshelftime;
    std::string signalcode;
    std::string liveUrl;   // from the live-URL answer
    std::string indexUrl;  // from the live-URL answer
};
