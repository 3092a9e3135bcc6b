#pragma once
// The user's own list of videos (favourites or play records).

#include <string>

#include "Classes/data/ListVideo.h"

struct MyVideoList {
    ListVideo video;

    void clear() { video.clear(); }
    // Deletes every video with that `videocode`; an empty code deletes nothing.
    void remove(const std::string& videocode);
    int size() const { return static_cast<int>(video.items.size()); }
};
