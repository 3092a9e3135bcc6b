#pragma once
// The video the user opened, with the stream addresses of its media-URL answer.

#include <string>

#include "Classes/data/VideoItem.h"

class VideoItemClicked : public VideoItem {
public:
    void clear() override;

    std::string mediaUrl;   // "url" of the media-URL answer
    std::string indexUrl;   // "idxurl" of the media-URL answer
    std::string ratioText;  // "ratio" printed with "%f", or "0.0"
};
