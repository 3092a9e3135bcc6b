#pragma once
// The programme a channel has on air, from its now-playing answer.

#include <json/value.h>

#include <string>

struct NowPlaying {
    std::string epgtime;  // the day, as the guide names it
    std::string name;
    std::string intro;
    std::string starttime;
    std::string endtime;
    int state = 0;  // result state of the last now-playing request, kept by the screens

    void clear() { *this = NowPlaying(); }
    // Reads one day of the answer's "results": its "epgtime" and the first of its "epgs".
    // `state` is left as it is.
    void setData(const Json::Value& day);
};
