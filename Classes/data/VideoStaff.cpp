/*
 * Converts an array of names into staff entries, overwriting the entries already held before
 * adding new ones.
 */
#include "Classes/data/VideoStaff.h"

#include "Classes/data/JsonUtil.h"

std::vector<VideoStaff> VideoStaff::listFrom(const Json::Value& owner, const char* key) {
    std::vector<VideoStaff> out;
    fill(out, JsonUtil::array(owner, key));
    return out;
}

void VideoStaff::fill(std::vector<VideoStaff>& out, const Json::Value* names) {
    std::size_t n = 0;
    if (names && names->isArray()) {
        int position = 0;
        for (const Json::Value& e : *names) {
            // Counted before the text check: "A", 5, "B" gives orders 1 and 3.
            ++position;
            if (!e.isString()) continue;
            if (n == out.size()) out.emplace_back();
            VideoStaff& staff = out[n++];
            staff.order = position;
            JsonUtil::read(staff.name, e);
        }
    }
    // Drops entries left from a longer earlier list; with no array n is 0 and the list ends empty.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
}
