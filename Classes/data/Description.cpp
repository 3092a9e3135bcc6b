#include "Classes/data/Description.h"

#include "Classes/data/JsonUtil.h"

void Description::setData(const Json::Value& owner) {
    clear();
    const Json::Value* list = JsonUtil::array(owner, "despList");
    if (!list) return;
    for (const Json::Value& e : *list) {
        const Json::Value* title = JsonUtil::member(e, "title");
        const Json::Value* desp = JsonUtil::member(e, "desp");
        if (!title || !desp || !title->isString() || !desp->isString()) continue;
        // The service has used Chinese and English titles over time.
        const std::string t = title->asString();
        if (t == "短簡介" || t == "short_intro")
            shortIntro = desp->asString();
        else if (t == "長簡介" || t == "long_intro" || t == "longintro")
            longIntro = desp->asString();
    }
}
