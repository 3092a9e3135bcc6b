#pragma once
// The insertion that keeps a catalogue list ordered by its key as answers arrive page by
// page. Pages usually come in order, so the two ends are tried before searching.

#include <utility>
#include <vector>

enum class OnEqualKey {
    AppendAtEnd,  // a second item with a held key goes after everything
    Replace,      // the new item takes the place of the one held
};

template <class Item, class KeyOf>
void sortedInsert(std::vector<Item>& items, Item item, KeyOf keyOf, OnEqualKey onEqual) {
    const int key = keyOf(item);
    if (items.empty() || key > keyOf(items.back())) {
        items.push_back(std::move(item));
        return;
    }
    if (key < keyOf(items.front())) {
        items.insert(items.begin(), std::move(item));
        return;
    }
    int low = 0;
    int high = static_cast<int>(items.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int held = keyOf(items[middle]);
        if (held == key) {
            if (onEqual == OnEqualKey::Replace)
                items[middle] = std::move(item);
            else
                items.push_back(std::move(item));
            return;
        }
        if (held < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    items.insert(items.begin() + low, std::move(item));
}
