/*
 * Fills a shelf from its JSON object and picks its picture by a mark in the image name.
 * getVodImageCode searches the list setData stored, so it has nothing to find before that call.
 */
#include "Classes/data/ShelfItem.h"

#include "Classes/data/JsonUtil.h"

void ShelfItem::setData(const Json::Value& json) {
    JsonUtil::parse(shelfcode, "shelfcode", json);
    JsonUtil::parse(shelfname, "shelfname", json);
    JsonUtil::parse(onshelftime, "onshelftime", json);
    JsonUtil::parse(offshelftime, "offshelftime", json);
    categories = JsonUtil::list<VideoCategory>(json, "categories", JsonUtil::Elements::All);

    // A shelf's introduction is only ever the first entry of its list.
    intro.clear();
    if (const Json::Value* list = JsonUtil::array(json, "despList")) {
        const Json::Value* first = JsonUtil::element(*list, 0);
        const Json::Value* title = first ? JsonUtil::member(*first, "title") : nullptr;
        const Json::Value* desp = first ? JsonUtil::member(*first, "desp") : nullptr;
        // Both members must be texts and the title must match exactly; otherwise intro stays empty
        // from the clear above.
        if (title && desp && title->isString() && desp->isString() && title->asString() == "簡介")
            intro = desp->asString();
    }

    images = JsonUtil::list<Image>(json, "images");
}

std::string ShelfItem::getVodImageCode(bool tab) const {
    // The marks do not overlap: "a_tab1" does not contain "_1", so a tab picture is not taken for
    // the plain one.
    const char* mark = tab ? "_tab1" : "_1";
    for (const Image& image : images)
        if (image.imagename.find(mark) != std::string::npos) return image.imagecode;
    return std::string();
}
