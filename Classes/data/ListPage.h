#pragma once
// The entries of a list answer: "rows" of them from "results", starting at list position
// "start". A page names as many entries as it likes in "rows"; entries past the end of
// "results" read as null values.

#include <json/value.h>

#include <cstddef>

class ListPage {
public:
    // An answer may not make us build more empty records than the largest page a view
    // asks for.
    static constexpr int kMaxPhantomRows = 1000;

    explicit ListPage(const Json::Value& json);

    // "rows" of 0 (or less) means nothing to keep; such an answer is not cached.
    bool empty() const { return rows_ <= 0; }
    int count() const { return count_; }
    // Entry k, or a null value. Entries are asked for in order, and preloaded a group at a
    // time: a long page's records lie scattered over the heap, and reading several at once
    // overlaps their cache misses. The next group is gathered one entry per entry asked
    // for, so that walking the array overlaps the filing of the group before. An entry
    // asked for out of order is looked up by its index.
    const Json::Value& entry(int k) const;
    // The list position of entry k; an absurd "start" is pinned rather than overflowing.
    int position(int k) const;

private:
    static constexpr std::size_t kPreload = 8;
    struct Group {
        const Json::Value* entries[kPreload] = {};
        std::size_t size = 0;
    };
    // Adds the array's next entry to the next group; false when there is none to add.
    bool gather() const;

    int start_;
    int rows_;
    const Json::Value* results_;
    int count_ = 0;
    mutable Json::Value::const_iterator walk_;
    mutable Json::Value::const_iterator end_;
    mutable Group group_;
    mutable Group next_;
    mutable std::size_t groupFrom_ = 0;
};
