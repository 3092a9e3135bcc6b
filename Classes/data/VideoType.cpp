#include "Classes/data/VideoType.h"

#include "Classes/data/JsonUtil.h"

void VideoType::setData(const Json::Value& owner) {
    clear();
    const Json::Value* types = JsonUtil::array(owner, "types");
    if (!types) return;
    for (const Json::Value& e : *types) {
        if (!e.isObject()) continue;
        JsonUtil::parse(typecode, "typecode", e);
        JsonUtil::parse(typename_, "typename", e);
        return;
    }
}
