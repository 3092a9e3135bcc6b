#pragma once
// One picture of a video, episode, channel or shelf, as the service names it. The picture
// itself is fetched by its code from the image service.

#include <json/value.h>

#include <string>
#include <vector>

struct Image {
    std::string imagecode;
    std::string imagename;
    std::string imagetype;

    void clear() { *this = Image(); }
    void setData(const Json::Value& json);

    // `imagecode` of the first image of that `imagetype`, or "".
    static std::string codeOfType(const std::vector<Image>& images, const std::string& type);
};
