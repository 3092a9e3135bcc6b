/*
 * Reads a category's two texts; kNames and the target list pair up by position.
 */
#include "Classes/data/VideoCategory.h"

#include "Classes/data/JsonUtil.h"

void VideoCategory::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"categorycode", "categoryname"};
    static_assert(JsonUtil::ascending(kNames));
    JsonUtil::texts(json, kNames, {&categorycode, &categoryname});
}
