// Sorted insertion, the three orderings and the user's lists.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Classes/data/ChannelItemClicked.h"
#include "Classes/data/ListVideo.h"
#include "Classes/data/ListVideoEpisode.h"
#include "Classes/data/MyVideoFavorite.h"
#include "Classes/data/MyVideoPlayRecord.h"
#include "Classes/data/VideoItemClicked.h"

// Lists are reordered in place; a record that cannot move cheaply would be copied instead.
static_assert(std::is_nothrow_move_constructible_v<VideoItem>);
// Inserting into or erasing from the middle of a vector shifts elements by assignment, so this
// matters as much as the constructor.
static_assert(std::is_nothrow_move_assignable_v<VideoItem>);
// On growth std::vector moves elements only when their move constructor cannot throw; otherwise it
// copies copyable ones.
static_assert(std::is_nothrow_move_constructible_v<VideoItemClicked>);
static_assert(std::is_nothrow_move_constructible_v<VideoEpisode>);
static_assert(std::is_nothrow_move_constructible_v<ChannelItemClicked>);
static_assert(std::is_nothrow_move_constructible_v<ListVideo>);
// Deleting a derived record through a pointer to this base is undefined without a virtual
// destructor.
static_assert(std::has_virtual_destructor_v<VideoItem>);
static_assert(std::has_virtual_destructor_v<SingleChannel>);

namespace {

// Sets dateDiff directly, so these tests need no fixed clock.
VideoItem video(int ordernum, const std::string& code, int dateDiff = 0) {
    VideoItem v;
    v.ordernum = ordernum;
    v.videocode = code;
    v.dateDiff = dateDiff;
    return v;
}

// Joins the codes with single spaces. An item with an empty code after others still adds its
// space, which the removal test has to strip.
std::string codes(const ListVideo& list) {
    std::string out;
    for (const VideoItem& v : list.items) out += (out.empty() ? "" : " ") + v.videocode;
    return out;
}

using Inserts = std::vector<std::pair<int, const char*>>;

// The ordering as stated: adjacent swaps of out-of-order pairs until a pass swaps none.
template <class Before>
void referenceBubble(std::vector<VideoItem>& items, Before before) {
    // The comparison passed in must be strict. Equal neighbours are then left alone, which keeps
    // their order and lets the loop end; a "less or equal" would swap them for ever.
    if (items.size() < 2) return;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            if (before(items[i + 1], items[i])) {
                std::swap(items[i], items[i + 1]);
                swapped = true;
            }
        }
    }
}

}  // namespace

// An item goes to the front if its key is below the first, to the end if above the last, and
// otherwise to a searched place. A key already held is appended at the very end, not beside its
// equal, so the list may stop being ascending.
TEST(ListVideo, SortedInsertion) {
    struct Case {
        const char* what;
        Inserts inserts;
        const char* order;
    };
    // Take the keys 1 3 5 3 after such an append. Key 4 is above the last key, 3, and is simply
    // appended behind it. Key 2 lies between the first and last keys, so it is searched for and
    // lands before the first 3.
    const Case cases[] = {
        {"ascending pages append", {{1, "a"}, {2, "b"}, {3, "c"}}, "a b c"},
        {"descending pages go to the front", {{3, "c"}, {2, "b"}, {1, "a"}}, "a b c"},
        {"a gap is filled", {{1, "a"}, {5, "e"}, {3, "c"}}, "a c e"},
        {"search left and right", {{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}, {50, "e"}, {35, "x"},
                                   {15, "y"}, {45, "z"}},
         "a y b c x d z e"},
        {"a held key goes to the end", {{1, "a"}, {3, "c"}, {5, "e"}, {3, "c2"}}, "a c e c2"},
        {"equal to the last", {{1, "a"}, {3, "c"}, {3, "c2"}}, "a c c2"},
        {"equal to the first", {{1, "a"}, {3, "c"}, {1, "a2"}}, "a c a2"},
        {"single item, equal", {{7, "a"}, {7, "b"}}, "a b"},
        // After an equal key went to the end the list is no longer ascending; the ends are
        // still tried first and the search runs on what is there.
        {"after an equal key: greater than the last", {{1, "a"}, {3, "c"}, {5, "e"}, {3, "c2"}, {4, "d"}},
         "a c e c2 d"},
        {"after an equal key: searched", {{1, "a"}, {3, "c"}, {5, "e"}, {3, "c2"}, {2, "b"}},
         "a b c e c2"},
        {"negative keys", {{-1, "m"}, {-5, "n"}, {0, "z"}, {-3, "k"}}, "n k m z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListVideo list;
        // The order of the inserts is part of each case, as equal keys make the result depend on
        // it.
        for (const auto& [key, code] : c.inserts) list.setItem(video(key, code));
        EXPECT_EQ(codes(list), c.order);
        EXPECT_EQ(list.total, -1);  // the count is the caller's to set
    }
}

// Unlike the video list, an episode with an order already held takes the place of the old one.
// Orders therefore stay unique and the list stays ascending: 1 2 3 followed by another 2 still has
// three items.
TEST(ListVideoEpisode, SortedInsertionReplacesAHeldOrder) {
    struct Case {
        const char* what;
        Inserts inserts;
        const char* order;
    };
    const Case cases[] = {
        {"in order", {{1, "a"}, {2, "b"}, {3, "c"}}, "a b c"},
        {"reverse", {{3, "c"}, {1, "a"}, {2, "b"}}, "a b c"},
        {"middle replaced", {{1, "a"}, {2, "b"}, {3, "c"}, {2, "B"}}, "a B c"},
        {"last replaced", {{1, "a"}, {2, "b"}, {2, "B"}}, "a B"},
        {"first replaced", {{1, "a"}, {2, "b"}, {1, "A"}}, "A b"},
        {"single replaced", {{4, "a"}, {4, "A"}}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListVideoEpisode list;
        for (const auto& [key, code] : c.inserts) {
            VideoEpisode e;
            e.order = key;
            e.episodecode = code;
            list.setItem(e);
        }
        std::string order;
        for (const VideoEpisode& e : list.items) order += (order.empty() ? "" : " ") + e.episodecode;
        EXPECT_EQ(order, c.order);
    }
}

TEST(SortedInsertion, AWholePageFilesAsItsItemsOneByOne) {
    // Random pages with many equal keys, onto lists that already hold items or none: the
    // page at once gives the same list as its items one at a time, with both rules.
    std::mt19937 rng(15);
    // Three pages are filed per round, and the lists carry over between them, so later pages meet
    // what earlier ones left, including videos no longer in ascending order.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Two rounds in three draw from just 16 keys, -3 to 12, for pages of up to 40 items, which
        // forces repeats. The other rounds draw from a wide range where repeats are rarer.
        std::uniform_int_distribution<int> key(-3, round % 3 == 0 ? 1000 : 12);
        // Zero is possible, so an empty page is filed too.
        std::uniform_int_distribution<int> count(0, 40);
        ListVideo oneByOne, atOnce;
        ListVideoEpisode episodesOneByOne, episodesAtOnce;
        for (int page = 0; page < 3; ++page) {
            std::vector<VideoItem> videos;
            std::vector<VideoEpisode> episodes;
            const int n = count(rng);
            // Every fourth round uses rising keys. A page has at most 40 items, so page * 100 + i
            // keeps the pages from overlapping and each new key belongs at the end.
            const bool ascending = round % 4 == 1;
            for (int i = 0; i < n; ++i) {
                const int k = ascending ? page * 100 + i : key(rng);
                // The code records page and position, which reveals where each of several equal
                // videos went and which of several equal episodes survived.
                const std::string code = std::to_string(page) + "." + std::to_string(i);
                videos.push_back(video(k, code));
                VideoEpisode e;
                e.order = k;
                e.episodecode = code;
                episodes.push_back(e);
            }
            for (const VideoItem& v : videos) oneByOne.setItem(v);
            for (const VideoEpisode& e : episodes) episodesOneByOne.setItem(e);
            atOnce.setItems(videos);
            episodesAtOnce.setItems(episodes);
            // Compared after each page and with ASSERT, so a failure points at the first page that
            // differs instead of its consequences.
            ASSERT_EQ(codes(atOnce), codes(oneByOne));
            ASSERT_EQ(episodesAtOnce.items.size(), episodesOneByOne.items.size());
            for (std::size_t i = 0; i < episodesAtOnce.items.size(); ++i)
                ASSERT_EQ(episodesAtOnce.items[i].episodecode, episodesOneByOne.items[i].episodecode) << i;
        }
    }
}

// All three orderings are stable: items with equal keys keep the order they came in. The
// descending result is therefore not the ascending one reversed; "a e c b d" still has a before e
// and b before d. By date, the largest distance comes first, so future items precede past ones.
TEST(ListVideo, OrderingsKeepEqualKeysInPlace) {
    struct Case {
        const char* what;
        void (ListVideo::*sort)();
        std::vector<std::pair<int, const char*>> items;  // key, code
        const char* order;
    };
    const Case cases[] = {
        {"ascending", &ListVideo::bubbleSort, {{3, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {3, "e"}}, "b d c a e"},
        {"descending", &ListVideo::bubbleSortDes, {{3, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {3, "e"}},
         "a e c b d"},
        {"by date", &ListVideo::bubbleSortByDate,
         {{-86400, "old"}, {0, "now"}, {3600, "soon"}, {-86400, "old2"}, {0, "now2"}}, "soon now now2 old old2"},
        {"all equal", &ListVideo::bubbleSortDes, {{2, "a"}, {2, "b"}, {2, "c"}}, "a b c"},
        {"one item", &ListVideo::bubbleSort, {{2, "a"}}, "a"},
        {"none", &ListVideo::bubbleSortByDate, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListVideo list;
        // The same key column serves as ordernum or as dateDiff, depending on which ordering the
        // case names.
        const bool byDate = c.sort == &ListVideo::bubbleSortByDate;
        // Items are pushed straight into the vector, because setItem would already place them by
        // key.
        for (const auto& [key, code] : c.items)
            list.items.push_back(byDate ? video(0, code, key) : video(key, code));
        (list.*c.sort)();
        EXPECT_EQ(codes(list), c.order);
    }
}

// Whatever algorithm the list uses, it must give exactly what repeated swapping of neighbours
// gives. With 200 items and 11 possible keys, many are equal, and since each code is the item's
// original position, any change among equals shows.
TEST(ListVideo, OrderingsMatchTheStatedBubbleSort) {
    std::mt19937 rng(20240315);
    std::uniform_int_distribution<int> key(-5, 5);  // many equal keys
    for (int round = 0; round < 20; ++round) {
        ListVideo list;
        for (int i = 0; i < 200; ++i) list.items.push_back(video(key(rng), std::to_string(i), key(rng)));

        // Each ordering starts from a fresh copy of the same shuffled list; sorting the result of
        // the previous one would change the order of equal keys going in.
        ListVideo ours = list;
        std::vector<VideoItem> reference = list.items;
        ours.bubbleSort();
        referenceBubble(reference, [](const VideoItem& a, const VideoItem& b) { return a.ordernum < b.ordernum; });
        // A list is needed only because codes takes one; its items are assigned directly, so no
        // insertion rule touches the order.
        ListVideo expected;
        expected.items = reference;
        EXPECT_EQ(codes(ours), codes(expected));

        ours = list;
        reference = list.items;
        ours.bubbleSortDes();
        referenceBubble(reference, [](const VideoItem& a, const VideoItem& b) { return a.ordernum > b.ordernum; });
        expected.items = reference;
        EXPECT_EQ(codes(ours), codes(expected));

        ours = list;
        reference = list.items;
        ours.bubbleSortByDate();
        referenceBubble(reference, [](const VideoItem& a, const VideoItem& b) { return a.dateDiff > b.dateDiff; });
        expected.items = reference;
        EXPECT_EQ(codes(ours), codes(expected));
    }
}

// An index below zero or past the end gives an empty record, so a caller cannot tell it from a
// stored item without data except by checking the size.
TEST(ListVideo, ItemsOutOfRangeAreEmpty) {
    ListVideo list;
    EXPECT_EQ(list.getItem(0).videocode, "");
    list.setItem(video(1, "a"));
    list.setItem(video(2, "b"));
    EXPECT_EQ(list.getItem(1).videocode, "b");
    EXPECT_EQ(list.getItem(2).videocode, "");
    EXPECT_EQ(list.getItem(-1).videocode, "");

    ListVideoEpisode episodes;
    EXPECT_EQ(episodes.getItem(0).episodecode, "");
    EXPECT_EQ(episodes.total, -1);

    // Given a value first, so that the -1 after clear is a reset and not the initial state. clear
    // drops both the items and the count.
    list.total = 2;
    list.clear();
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.total, -1);
}

// Both kinds of list share the removal in their common base, so each case runs on both. Removing
// goes by code and takes out all matches: "b" occurs twice in a b c b, and a c remains.
TEST(MyVideoList, RemoveEveryItemOfACode) {
    struct Case {
        const char* code;
        const char* left;
    };
    const Case cases[] = {
        {"b", "a c"},  // both entries of "b"
        {"a", "b c b"},
        {"zz", "a b c b"},
        {"", "a b c b"},  // an empty code removes nothing, not the items without one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MyVideoFavorite favorite;
        MyVideoPlayRecord record;
        // The casts give both pointers one type, which the braced list needs to be deduced.
        for (MyVideoList* l : {static_cast<MyVideoList*>(&favorite), static_cast<MyVideoList*>(&record)}) {
            for (const char* code : {"a", "b", "c", "b"}) l->video.items.push_back(video(0, code));
            l->video.items.push_back(video(0, ""));
            l->remove(c.code);
            std::string left = codes(l->video);
            // The item without a code was added last, so the joined text ends in a space while
            // that item is present.
            if (!left.empty() && left.back() == ' ') left.pop_back();  // the item without a code
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(l->size(), static_cast<int>(l->video.items.size()));
        }
    }
}
