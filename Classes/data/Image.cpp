#include "Classes/data/Image.h"

#include "Classes/data/JsonUtil.h"

void Image::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"imagecode", "imagename", "imagetype"};
    static_assert(JsonUtil::ascending(kNames));
    std::string* const fields[] = {&imagecode, &imagename, &imagetype};
    for (std::string* field : fields) field->clear();
    JsonUtil::members(json, kNames, [&](std::size_t i, const Json::Value& v) { JsonUtil::read(*fields[i], v); });
}

std::string Image::codeOfType(const std::vector<Image>& images, const std::string& type) {
    for (const Image& image : images)
        if (image.imagetype == type) return image.imagecode;
    return std::string();
}
