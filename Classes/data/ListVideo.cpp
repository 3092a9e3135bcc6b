#include "Classes/data/ListVideo.h"

#include <algorithm>
#include <utility>

#include "Classes/data/SortedInsert.h"

VideoItem ListVideo::getItem(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return VideoItem();
    return items[static_cast<std::size_t>(index)];
}

void ListVideo::setItem(VideoItem item) {
    sortedInsert(items, std::move(item), [](const VideoItem& v) { return v.ordernum; },
                 OnEqualKey::AppendAtEnd);
}

void ListVideo::setItems(std::vector<VideoItem> page) {
    sortedInsertAll(items, std::move(page), [](const VideoItem& v) { return v.ordernum; }, OnEqualKey::AppendAtEnd);
}

namespace {

// Reorders `items` by the key `keyOf` gives, ascending or descending, keeping items of
// equal keys in the order they had: the order a bubble sort that never swaps equal keys
// reaches, without its quadratic cost. Videos are large, so the keys are sorted first and
// each video is then moved about once.
template <class KeyOf>
void stableOrder(std::vector<VideoItem>& items, KeyOf keyOf, bool descending) {
    if (items.size() < 2) return;
    std::vector<std::pair<int, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(keyOf(items[i]), i);
    const auto before = [descending](const std::pair<int, std::size_t>& a,
                                     const std::pair<int, std::size_t>& b) {
        if (a.first != b.first) return descending ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    };
    if (std::is_sorted(keys.begin(), keys.end(), before)) return;
    std::sort(keys.begin(), keys.end(), before);
    // Position i takes the video now at keys[i].second; follow each cycle of that
    // permutation so that the videos move in place, each about once.
    std::vector<bool> placed(items.size(), false);
    for (std::size_t start = 0; start < items.size(); ++start) {
        if (placed[start] || keys[start].second == start) continue;
        VideoItem held = std::move(items[start]);
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = keys[at].second;
            if (from == start) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

int ordernumOf(const VideoItem& v) { return v.ordernum; }
int dateDiffOf(const VideoItem& v) { return v.dateDiff; }

}  // namespace

void ListVideo::bubbleSort() { stableOrder(items, ordernumOf, false); }

void ListVideo::bubbleSortDes() { stableOrder(items, ordernumOf, true); }

void ListVideo::bubbleSortByDate() { stableOrder(items, dateDiffOf, true); }
