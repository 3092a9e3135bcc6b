/*
 * Fills a carousel entry from its JSON record, taking the picture code from the nested image list.
 */
#include "Classes/data/DataChannelList.h"

#include "Classes/data/JsonUtil.h"

void DataChannelList::setData(const Json::Value& json) {
    if (json.empty()) return;
    JsonUtil::parse(channelcode, "channelcode", json);
    JsonUtil::parse(channelname, "channelname", json);
    JsonUtil::parse(channeltype, "channeltype", json);
    // Cleared first, so a reused entry without images does not keep its previous picture.
    imagecode.clear();
    if (const Json::Value* images = JsonUtil::array(json, "images"))
        if (const Json::Value* first = JsonUtil::element(*images, 0))
            JsonUtil::parse(imagecode, "imagecode", *first);
}
