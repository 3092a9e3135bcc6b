#pragma once

#include <string>

// One programme of a channel's day.
struct Programme {
    std::string name;
    std::string intro;
    std::string fileKey;
    int startMinute = 0;  // minutes after midnight
    int minutes = 30;
};
