/*
 * Reads an image's three texts in one walk over its JSON object, and finds a code by image type.
 */
#include "Classes/data/Image.h"

#include "Classes/data/JsonUtil.h"

void Image::setData(const Json::Value& json) {
    static constexpr std::string_view kNames[] = {"imagecode", "imagename", "imagetype"};
    static_assert(JsonUtil::ascending(kNames));
    // Targets pair with kNames by position, so both lists must change together.
    JsonUtil::texts(json, kNames, {&imagecode, &imagename, &imagetype});
}

std::string Image::codeOfType(const std::vector<Image>& images, const std::string& type) {
    for (const Image& image : images)
        if (image.imagetype == type) return image.imagecode;
    return std::string();
}
