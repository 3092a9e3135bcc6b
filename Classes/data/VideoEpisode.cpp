#include "Classes/data/VideoEpisode.h"

#include "Classes/data/JsonUtil.h"

void VideoEpisode::setData(int position, const Json::Value& json) {
    JsonUtil::parse(episodecode, "episodecode", json);
    JsonUtil::parse(episodename, "episodename", json);
    if (position != 0) order = position;
    images = JsonUtil::list<Image>(json, "images");

    category.clear();
    if (const Json::Value* categories = JsonUtil::array(json, "categories"))
        if (const Json::Value* first = JsonUtil::element(*categories, 0)) category.setData(*first);

    intro.clear();
    if (const Json::Value* list = JsonUtil::array(json, "despList")) {
        for (const Json::Value& e : *list) {
            const Json::Value* title = JsonUtil::member(e, "title");
            if (title && title->isString() && title->asString() == "簡介")
                JsonUtil::parse(intro, "desp", e);
        }
    }

    tags = JsonUtil::list<VideoTag>(json, "tags");
    JsonUtil::parse(groupname, "groupname", json);
    // Episode lists do not always carry the count; keep what is known then.
    if (const Json::Value* count = JsonUtil::member(json, "videocount"))
        JsonUtil::integer(*count, videocount);
}

std::string VideoEpisode::getPosterImgCode() const { return Image::codeOfType(images, "01"); }
