#pragma once
// A promotion row (shelf) of the catalogue.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/Image.h"
#include "Classes/data/VideoCategory.h"

struct ShelfItem {
    std::string shelfcode;
    std::string shelfname;
    std::string onshelftime;
    std::string offshelftime;
    std::vector<VideoCategory> categories;  // every element, a non-object one empty
    std::string intro;
    std::vector<Image> images;

    void clear() { *this = ShelfItem(); }
    void setData(const Json::Value& json);

    // `imagecode` of the first image whose name holds "_tab1" (tab) or "_1", or "".
    std::string getVodImageCode(bool tab) const;
};
