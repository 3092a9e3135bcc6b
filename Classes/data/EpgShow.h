#pragma once
// One programme of a channel's guide, with its times as minutes of the day.

#include <json/value.h>

#include <string>

struct EpgShow {
    std::string name;
    std::string intro;
    std::string starttime;  // hh:mm:ss
    std::string endtime;    // hh:mm:ss
    // Minutes since the guide day's midnight; a programme that runs past midnight ends
    // after 1440.
    int startMinute = 0;
    int endMinute = 0;
    int duration = 0;
    std::string fileKey;

    void clear() { *this = EpgShow(); }
    void setData(const Json::Value& json);
};
