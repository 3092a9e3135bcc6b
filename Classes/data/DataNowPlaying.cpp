/*
 * Fills a channel's name, logo code and introduction from one JSON object, emptying each field the
 * answer lacks so a reused record keeps nothing old.
 */
#include "Classes/data/DataNowPlaying.h"

#include "Classes/data/JsonUtil.h"

void DataNowPlaying::setData(const Json::Value& json) {
    JsonUtil::parse(channelname, "channelname", json);

    imagecode.clear();
    if (const Json::Value* images = JsonUtil::array(json, "images")) {
        for (const Json::Value& e : *images) {
            const Json::Value* type = JsonUtil::member(e, "imagetype");
            // The loop runs on after a match, so a later "02" image overwrites an earlier one,
            // even with an empty code.
            if (type && type->isString() && type->asString() == "02")
                JsonUtil::parse(imagecode, "imagecode", e);
        }
    }

    desp.clear();
    if (const Json::Value* list = JsonUtil::array(json, "despList"))
        if (const Json::Value* second = JsonUtil::element(*list, 1))
            JsonUtil::parse(desp, "desp", *second);
}
