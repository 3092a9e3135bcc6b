#pragma once

#include <string>
#include <vector>

// A movie genre: a type code of the properties file with its videos and the two news
// pictures of its tile.
struct Genre {
    std::string code;
    std::string name;
    std::vector<std::string> videos;
    std::string thumbImage;  // "images"[0] of the news-image answer
    std::string tileImage;   // "images"[1], the one the genre tile shows
};
