#pragma once
// One playable file of a video; "filetype" "01" is the main feature.

#include <json/value.h>

#include <string>

struct VideoFile {
    std::string filekey;
    std::string filename;
    std::string filetype;
    int filesize = 0;
    int filelength = 0;
    std::string videocode;

    void clear() { *this = VideoFile(); }
    void setData(const Json::Value& json);
};
