#include "Classes/data/VideoStaff.h"

#include "Classes/data/JsonUtil.h"

std::vector<VideoStaff> VideoStaff::listFrom(const Json::Value& owner, const char* key) {
    std::vector<VideoStaff> out;
    const Json::Value* names = JsonUtil::array(owner, key);
    if (!names) return out;
    for (Json::ArrayIndex i = 0; i < names->size(); ++i) {
        const Json::Value& e = (*names)[i];
        if (!e.isString()) continue;
        VideoStaff staff;
        staff.order = static_cast<int>(i) + 1;
        staff.name = e.asString();
        out.push_back(std::move(staff));
    }
    return out;
}
