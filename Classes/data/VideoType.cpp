/*
 * Takes a video's type from a list, emptying the record first so that no earlier values survive.
 */
#include "Classes/data/VideoType.h"

#include "Classes/data/JsonUtil.h"

void VideoType::setData(const Json::Value& owner) { setFromList(JsonUtil::array(owner, "types")); }

void VideoType::setFromList(const Json::Value* types) {
    clear();
    if (!types || !types->isArray()) return;
    for (const Json::Value& e : *types) {
        // Non-objects are passed over, so a text followed by an object yields the object.
        if (!e.isObject()) continue;
        JsonUtil::parse(typecode, "typecode", e);
        JsonUtil::parse(typename_, "typename", e);
        return;
    }
}
