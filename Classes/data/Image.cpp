#include "Classes/data/Image.h"

#include "Classes/data/JsonUtil.h"

void Image::setData(const Json::Value& json) {
    JsonUtil::parse(imagecode, "imagecode", json);
    JsonUtil::parse(imagename, "imagename", json);
    JsonUtil::parse(imagetype, "imagetype", json);
}

std::string Image::codeOfType(const std::vector<Image>& images, const std::string& type) {
    for (const Image& image : images)
        if (image.imagetype == type) return image.imagecode;
    return std::string();
}
