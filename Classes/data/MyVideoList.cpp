/*
 * Deletes videos by code from the wrapped list.
 */
#include "Classes/data/MyVideoList.h"

#include <algorithm>

void MyVideoList::remove(const std::string& videocode) {
    if (videocode.empty()) return;
    auto& items = video.items;
    // The kept videos move forward in their old order before the tail is erased.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const VideoItem& v) { return v.videocode == videocode; }),
                items.end());
}
