/*
 * Keeps episodes ascending by their order through the shared sorted-insert helpers, and hands them
 * out as copies.
 */
#include "Classes/data/ListVideoEpisode.h"

#include "Classes/data/SortedInsert.h"

VideoEpisode ListVideoEpisode::getItem(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return VideoEpisode();
    return items[static_cast<std::size_t>(index)];
}

void ListVideoEpisode::setItem(VideoEpisode episode) {
    // Replacing on an equal key means that adding the same episode again updates it instead of
    // duplicating it.
    sortedInsert(items, std::move(episode), [](const VideoEpisode& e) { return e.order; },
                 OnEqualKey::Replace);
}

void ListVideoEpisode::setItems(std::vector<VideoEpisode> page) {
    sortedInsertAll(items, std::move(page), [](const VideoEpisode& e) { return e.order; }, OnEqualKey::Replace);
}
