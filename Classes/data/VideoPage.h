#pragma once
// The videos of one list page answer, read into records in list order. Reading needs
// nothing but the answer, so a large page can be read off the main thread (by the answer
// worker, right after its parse); the periods, which are measured against the clock, are
// set when the page is filed.

#include <json/value.h>

#include <vector>

#include "Classes/data/VideoItem.h"

class VideoPage {
public:
    // One record per entry of the answer's page (see ListPage), reusing the room of the
    // records `videos` already holds; periods are left to dropOffShelf.
    void read(const Json::Value& json);
    // Sets every video's period from its dates and now, and drops the videos that are off
    // the shelf, keeping the order of the rest.
    void dropOffShelf();

    std::vector<VideoItem> videos;
};
