#include "Classes/data/VideoCategory.h"

#include "Classes/data/JsonUtil.h"

void VideoCategory::setData(const Json::Value& json) {
    clear();
    if (!json.isObject()) return;
    JsonUtil::parse(categorycode, "categorycode", json);
    JsonUtil::parse(categoryname, "categoryname", json);
}
