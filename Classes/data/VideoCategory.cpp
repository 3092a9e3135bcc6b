#include "Classes/data/VideoCategory.h"

#include "Classes/data/JsonUtil.h"

void VideoCategory::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"categorycode", "categoryname"};
    static_assert(JsonUtil::ascending(kNames));
    std::string* const fields[] = {&categorycode, &categoryname};
    for (std::string* field : fields) field->clear();
    JsonUtil::members(json, kNames, [&](std::size_t i, const Json::Value& v) { JsonUtil::read(*fields[i], v); });
}
