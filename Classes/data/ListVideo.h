#pragma once
// A list of videos: a catalogue page set, a shelf, favourites or play records.

#include <string>
#include <vector>

#include "Classes/data/VideoItem.h"

struct ListVideo {
    int total = -1;  // count the service reports; -1 unknown
    std::vector<VideoItem> items;

    void clear() { *this = ListVideo(); }

    // A copy of item `index`, or an empty video when out of range.
    VideoItem getItem(int index) const;
    // Inserts by `ordernum`, keeping the list ascending; an `ordernum` already held puts
    // the new item at the end of the list.
    void setItem(VideoItem item);
    // The same for a whole page, in its order; each video is moved once.
    void setItems(std::vector<VideoItem> page);

    // Stable orderings (equal keys keep their order).
    void bubbleSort();        // ascending ordernum
    void bubbleSortDes();     // descending ordernum
    void bubbleSortByDate();  // descending dateDiff: the latest date first
};
