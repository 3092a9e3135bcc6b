#include "Classes/data/VideoTag.h"

#include "Classes/data/JsonUtil.h"

void VideoTag::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"tagcode", "tagname"};
    static_assert(JsonUtil::ascending(kNames));
    std::string* const fields[] = {&tagcode, &tagname};
    for (std::string* field : fields) field->clear();
    JsonUtil::members(json, kNames, [&](std::size_t i, const Json::Value& v) { JsonUtil::read(*fields[i], v); });
}
