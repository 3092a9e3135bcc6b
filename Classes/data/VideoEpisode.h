#pragma once
// A series or programme group: the unit the catalogue lists before its videos.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/Image.h"
#include "Classes/data/VideoCategory.h"
#include "Classes/data/VideoTag.h"

struct VideoEpisode {
    std::string episodecode;
    std::string episodename;
    int order = 0;  // the key of ListVideoEpisode's sorted insertion
    std::vector<Image> images;
    VideoCategory category;  // the first of "categories"
    std::string intro;
    std::vector<VideoTag> tags;
    std::string groupname;
    int videocount = 0;

    void clear() { *this = VideoEpisode(); }
    void setData(const Json::Value& json) { setData(0, json); }
    // `position`, when not 0, becomes `order`; 0 leaves `order` as it is.
    void setData(int position, const Json::Value& json);
    // Becomes what setData makes of a new record, reusing the room its strings and lists
    // already have.
    void refill(int position, const Json::Value& json);

    // `imagecode` of the first image of type "01", or "".
    std::string getPosterImgCode() const;
};
