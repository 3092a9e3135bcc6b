// Favourites and play records: which groups are gathered, the date ordering, and the
// deletes.

#include "DataManagerFixture.h"

using namespace data_manager_test;

namespace {

using UserLists = DataManagerTest;

// A date in the past gives a negative difference in seconds, here 14 days and 4 hours.
TEST_F(UserLists, FavouritesGatherEveryGroupLatestAdditionFirst) {
    EXPECT_EQ(dm->onListVideoFavoriteDone(API_STATE_SUCCESS, fixture("favourites.json"), ""), API_STATE_SUCCESS);
    // "other" was added on 1 March, "reserve" on 1 February.
    EXPECT_EQ(codes(dm->m_favorite.video), "v000502 v000501");
    EXPECT_EQ(dm->m_favorite.video.items[0].dateDiff, -(14 * static_cast<int>(kDay) + 4 * 3600));
    EXPECT_EQ(dm->m_favorite.size(), 2);
}

// The handler appends and doesn't look for duplicates: two equal answers make 2 + 2 = 4 videos.
// Whoever wants a fresh list must call clear() before the request is answered.
TEST_F(UserLists, FavouritesAreAddedToWhatTheViewLeftInTheList) {
    dm->onListVideoFavoriteDone(API_STATE_SUCCESS, fixture("favourites.json"), "");
    dm->onListVideoFavoriteDone(API_STATE_SUCCESS, fixture("favourites.json"), "");
    EXPECT_EQ(dm->m_favorite.size(), 4);
    dm->m_favorite.clear();
    dm->onListVideoFavoriteDone(API_STATE_SUCCESS, fixture("favourites.json"), "");
    EXPECT_EQ(dm->m_favorite.size(), 2);
}

// The order is remind, reserve, limit, other, which is neither the order written here nor
// JsonCpp's sorted key order. Results are taken one after another, so s2 comes last. Unknown
// groups and members of the wrong shape are skipped without failing the answer.
TEST_F(UserLists, EveryGroupOfEveryResultIsGatheredInGroupOrder) {
    const Json::Value answer = json(R"({
        "status": {"code": "00000"}, "rows": 2,
        "results": [
            {"other": {"videos": [{"videocode": "o1"}]}, "remind": {"videos": [{"videocode": "r1"}]},
             "limit": {"videos": [{"videocode": "l1"}]}, "reserve": {"videos": [{"videocode": "s1"}]},
             "unknown": {"videos": [{"videocode": "u1"}]}},
            {"remind": {"videos": {"videocode": "not a list"}}, "other": [{"videocode": "not a group"}]},
            "not a result",
            {"reserve": {"videos": [{"videocode": "s2"}]}}
        ]})");
    dm->onListVideoFavoriteDone(API_STATE_SUCCESS, answer, "");
    // Without dates every key is equal: the gathering order stands.
    EXPECT_EQ(codes(dm->m_favorite.video), "r1 s1 l1 o1 s2");
}

TEST_F(UserLists, PlayRecordsAreLatestPlayedFirst) {
    EXPECT_EQ(dm->onListPlayRecordDone(API_STATE_SUCCESS, fixture("play_records.json"), ""), API_STATE_SUCCESS);
    EXPECT_EQ(codes(dm->m_playRecord.video), "v000601 v000602");
    EXPECT_EQ(dm->m_playRecord.video.items[0].playrecord, "00:12:30");
}

// The tag leaves a group out instead of selecting it: v000601 comes from "limit" and disappears,
// and v000602 remains.
TEST_F(UserLists, APlayRecordRequestForTheLimitGroupIgnoresThatGroup) {
    EXPECT_EQ(dm->onListPlayRecordDone(API_STATE_SUCCESS, fixture("play_records.json"), "limit"), API_STATE_SUCCESS);
    EXPECT_EQ(codes(dm->m_playRecord.video), "v000602");
}

// The tag "other" doesn't leave its own group out, unlike "limit" above. The limit group is
// gathered first although it is written last.
TEST_F(UserLists, PlayRecordsReadOnlyTheLimitAndOtherGroups) {
    const Json::Value answer = json(R"({
        "status": {"code": "00000"}, "rows": 1,
        "results": [{"remind": {"videos": [{"videocode": "r1"}]}, "reserve": {"videos": [{"videocode": "s1"}]},
                     "other": {"videos": [{"videocode": "o1"}]}, "limit": {"videos": [{"videocode": "l1"}]}}]})");
    dm->onListPlayRecordDone(API_STATE_SUCCESS, answer, "other");
    EXPECT_EQ(codes(dm->m_playRecord.video), "l1 o1");
}

TEST_F(UserLists, DeletesRemoveTheTaggedVideoOnly) {
    dm->onListVideoFavoriteDone(API_STATE_SUCCESS, fixture("favourites.json"), "");
    dm->onListPlayRecordDone(API_STATE_SUCCESS, fixture("play_records.json"), "");
    // The answer carries a status and no video code, so the tag alone tells the handlers what to
    // remove.
    const Json::Value ok = fixture("status_only.json");

    // The views send an empty tag and refresh instead.
    EXPECT_EQ(dm->onDelVideoFavoriteDone(API_STATE_SUCCESS, ok, ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->onDelPlayRecordDone(API_STATE_SUCCESS, ok, ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_favorite.size(), 2);
    EXPECT_EQ(dm->m_playRecord.size(), 2);

    // v000501 is second in the sorted list, so the removal goes by code and not by position.
    EXPECT_EQ(dm->onDelVideoFavoriteDone(API_STATE_SUCCESS, ok, "v000501"), API_STATE_SUCCESS);
    EXPECT_EQ(codes(dm->m_favorite.video), "v000502");
    EXPECT_EQ(dm->onDelPlayRecordDone(API_STATE_SUCCESS, ok, "v000602"), API_STATE_SUCCESS);
    EXPECT_EQ(codes(dm->m_playRecord.video), "v000601");
}

}  // namespace
