#pragma once
// A director or an actor of a video. The service sends them as an array of names.

#include <json/value.h>

#include <string>
#include <vector>

struct VideoStaff {
    int order = 0;  // 1-based position in the answer's array
    std::string name;

    void clear() { *this = VideoStaff(); }

    // One entry per text element of the array member `key` of `owner`. An element that is
    // not a text is skipped but still takes its position.
    static std::vector<VideoStaff> listFrom(const Json::Value& owner, const char* key);
    // The same for the array already found (nothing unless `names` is an array), into
    // `out`, reusing the entries it holds.
    static void fill(std::vector<VideoStaff>& out, const Json::Value* names);
};
