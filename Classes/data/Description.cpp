/*
 * Sorts the titled texts of a list into a short and a long introduction; setData only locates the
 * list, and setFromList does the work for both.
 */
#include "Classes/data/Description.h"

#include <string_view>

#include "Classes/data/JsonUtil.h"

void Description::setData(const Json::Value& owner) { setFromList(JsonUtil::array(owner, "despList")); }

void Description::setFromList(const Json::Value* list) {
    // Cleared before the list is checked, so a missing list leaves no stale text.
    shortIntro.clear();
    longIntro.clear();
    if (!list || !list->isArray()) return;
    // The order is needed by the lookup and also fixes the indexes below: found[0] is "desp",
    // found[1] is "title".
    static constexpr std::string_view kNames[] = {"desp", "title"};
    static_assert(JsonUtil::ascending(kNames));
    for (const Json::Value& e : *list) {
        const Json::Value* found[2];
        JsonUtil::find(e, kNames, found);
        const Json::Value* desp = found[0];
        const Json::Value* title = found[1];
        if (!title || !desp || !title->isString() || !desp->isString()) continue;
        // The service has used Chinese and English titles over time.
        const std::string_view t = JsonUtil::view(*title);
        if (t == "短簡介" || t == "short_intro")
            JsonUtil::read(shortIntro, *desp);
        else if (t == "長簡介" || t == "long_intro" || t == "longintro")
            JsonUtil::read(longIntro, *desp);
    }
}
