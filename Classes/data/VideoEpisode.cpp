/*
 * Turns one JSON object into an episode record, for a new record or a reused one. setData locates
 * the members in a single lookup and then reads them by index, while refill first resets the two
 * numbers that setData can leave untouched. The poster code is searched in the images read here.
 */
#include "Classes/data/VideoEpisode.h"

#include <iterator>

#include "Classes/data/JsonUtil.h"

void VideoEpisode::setData(int position, const Json::Value& json) {
    // The indexes used below are places in this table, for example 2 for "episodecode". It must
    // stay ascending, so a name added in the middle shifts the indexes after it.
    static constexpr std::string_view kNames[] = {"categories", "despList", "episodecode", "episodename",
                                                  "groupname",  "images",   "tags",        "videocount"};
    static_assert(JsonUtil::ascending(kNames));
    const Json::Value* found[std::size(kNames)];
    JsonUtil::find(json, kNames, found);
    // A missing member empties its text, so a reused record keeps no old value.
    const auto text = [&found](std::string& out, std::size_t i) {
        if (found[i])
            JsonUtil::read(out, *found[i]);
        else
            out.clear();
    };
    const auto array = [&found](std::size_t i) { return found[i] && found[i]->isArray() ? found[i] : nullptr; };

    text(episodecode, 2);
    text(episodename, 3);
    if (position != 0) order = position;
    JsonUtil::fill(images, array(5));

    category.clear();
    if (const Json::Value* categories = array(0))
        if (const Json::Value* first = JsonUtil::element(*categories, 0)) category.setData(*first);

    intro.clear();
    if (const Json::Value* list = array(1)) {
        static constexpr std::string_view kIntroNames[] = {"desp", "title"};
        static_assert(JsonUtil::ascending(kIntroNames));
        for (const Json::Value& e : *list) {
            const Json::Value* titled[2];
            JsonUtil::find(e, kIntroNames, titled);
            // Matches at any place in the list, and a later match replaces an earlier one: two
            // matching entries with "A" and "B" leave "B", and a last match without "desp" leaves
            // nothing.
            if (!titled[1] || JsonUtil::view(*titled[1]) != "簡介") continue;
            if (titled[0])
                JsonUtil::read(intro, *titled[0]);
            else
                intro.clear();
        }
    }

    JsonUtil::fill(tags, array(6));
    text(groupname, 4);
    // Episode lists do not always carry the count; keep what is known then.
    if (found[7]) JsonUtil::integer(*found[7], videocount);
}

void VideoEpisode::refill(int position, const Json::Value& json) {
    // The two that setData may leave as they were; everything else it rewrites.
    order = 0;
    videocount = 0;
    setData(position, json);
}

std::string VideoEpisode::getPosterImgCode() const { return Image::codeOfType(images, "01"); }
