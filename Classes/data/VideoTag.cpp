/*
 * Reads a tag's two texts, matching kNames to the target list by position.
 */
#include "Classes/data/VideoTag.h"

#include "Classes/data/JsonUtil.h"

void VideoTag::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"tagcode", "tagname"};
    static_assert(JsonUtil::ascending(kNames));
    JsonUtil::texts(json, kNames, {&tagcode, &tagname});
}
