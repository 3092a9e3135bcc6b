#pragma once
// The insertion that keeps a catalogue list ordered by its key as answers arrive page by
// page. Pages usually come in order, so the two ends are tried before searching.
// sortedInsertAll files a whole page with the same result as inserting its items one by
// one, but works out the order on the keys alone, so each (large) record moves once.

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

// `incoming`, in its order, inserted into `items` as sortedInsert would one at a time.
template <class Item, class KeyOf>
void sortedInsertAll(std::vector<Item>& items, std::vector<Item> incoming, KeyOf keyOf, OnEqualKey onEqual) {
    // Where each record ends up, as (key, where it is now): below `held` in `items`, at
    // or above it in `incoming`.
    struct Slot {
        int key;
        std::size_t from;
    };
    const std::size_t held = items.size();
    // The usual case, a first page in order, needs no working list.
    if (held == 0) {
        bool ascending = true;
        for (std::size_t i = 1; ascending && i < incoming.size(); ++i)
            ascending = keyOf(incoming[i - 1]) < keyOf(incoming[i]);
        if (ascending) {
            items = std::move(incoming);
            return;
        }
    }
    std::vector<Slot> slots;
    slots.reserve(held + incoming.size());
    for (std::size_t i = 0; i < held; ++i) slots.push_back(Slot{keyOf(items[i]), i});
    for (std::size_t i = 0; i < incoming.size(); ++i)
        sortedInsert(slots, Slot{keyOf(incoming[i]), held + i}, [](const Slot& s) { return s.key; }, onEqual);

    bool unmoved = slots.size() == held + incoming.size();
    for (std::size_t i = 0; unmoved && i < slots.size(); ++i) unmoved = slots[i].from == i;
    if (unmoved && held == 0) {
        items = std::move(incoming);
        return;
    }
    std::vector<Item> out;
    out.reserve(slots.size());
    for (const Slot& s : slots) out.push_back(std::move(s.from < held ? items[s.from] : incoming[s.from - held]));
    items = std::move(out);
}
