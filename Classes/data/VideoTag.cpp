#include "Classes/data/VideoTag.h"

#include "Classes/data/JsonUtil.h"

void VideoTag::setData(const Json::Value& json) {
    JsonUtil::parse(tagcode, "tagcode", json);
    JsonUtil::parse(tagname, "tagname", json);
}
