/*
 * Fills a list of videos in two steps: read overwrites the records already there with the page's
 * entries, then dropOffShelf must run to set the periods it filters by.
 */
#include "Classes/data/VideoPage.h"

#include <algorithm>

#include "Classes/data/ListPage.h"

void VideoPage::read(const Json::Value& json) {
    const ListPage page(json);
    const std::size_t count = static_cast<std::size_t>(page.count());
    if (videos.size() > count) videos.erase(videos.begin() + static_cast<std::ptrdiff_t>(count), videos.end());
    videos.reserve(count);
    for (int k = 0; k < page.count(); ++k) {
        // With 3 records held and 5 entries, k = 3 and k = 4 each append one.
        if (static_cast<std::size_t>(k) == videos.size()) videos.emplace_back();
        videos[static_cast<std::size_t>(k)].refillFields(page.position(k), page.entry(k));
    }
}

void VideoPage::dropOffShelf() {
    for (VideoItem& video : videos) video.updatePeriod();
    videos.erase(std::remove_if(videos.begin(), videos.end(),
                                [](const VideoItem& v) { return v.periodType == VideoItem::kPeriodOffShelf; }),
                 videos.end());
}
