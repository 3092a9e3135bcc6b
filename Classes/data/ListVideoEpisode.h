#pragma once
// A list of episodes of a category, ordered by list position.

#include <vector>

#include "Classes/data/VideoEpisode.h"

struct ListVideoEpisode {
    int total = -1;  // -1 unknown
    std::vector<VideoEpisode> items;

    void clear() { *this = ListVideoEpisode(); }

    // A copy of item `index`, or an empty episode when out of range.
    VideoEpisode getItem(int index) const;
    // Inserts by `order`, keeping the list ascending; an `order` already held is replaced.
    void setItem(VideoEpisode episode);
    // The same for a whole page, in its order; each episode is moved once.
    void setItems(std::vector<VideoEpisode> page);
};
