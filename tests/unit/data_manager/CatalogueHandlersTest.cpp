// Categories, shelves, genres, episodes and single videos: where each answer is filed,
// in what order, and what is dropped.

#include "DataManagerFixture.h"

using namespace data_manager_test;

namespace {

using Catalogue = DataManagerTest;

// Only the code is filled in, which is enough for these tests to make a category known to the data
// manager.
VideoCategory category(const std::string& code) {
    VideoCategory c;
    c.categorycode = code;
    return c;
}

// A category page of videos with the given shelf dates, ordernum = list position.
Json::Value categoryPage(const std::vector<std::string>& onshelftimes) {
    // The total is fixed at 500 whatever the page holds, while rows follows the number of dates.
    // Videos are named v1, v2 and so on in list order.
    Json::Value answer = json(R"({"status": {"code": "00000"}, "start": 1, "numfound": 500})");
    answer["rows"] = static_cast<int>(onshelftimes.size());
    Json::Value& results = answer["results"] = Json::Value(Json::arrayValue);
    for (std::size_t i = 0; i < onshelftimes.size(); ++i) {
        Json::Value v(Json::objectValue);
        // With -1 the handler falls back to the list position, counted from start, so the first
        // entry of this page gets 1.
        v["ordernum"] = -1;
        v["videocode"] = "v" + std::to_string(i + 1);
        v["onshelftime"] = onshelftimes[i];
        results.append(v);
    }
    return answer;
}

// -- Video categories ----------------------------------------------------------------------

TEST_F(Catalogue, VideoCategoriesStartAFreshCatalogueWithAnEmptyHotList) {
    // Puts leftovers in both containers, so the checks below show that the answer replaces the old
    // catalogue and doesn't add to it.
    dm->m_mapVideoByCategory["vc0009"].items.emplace_back();
    dm->m_vecVideoCategory.assign(5, category("old"));
    EXPECT_EQ(dm->onListVideoCategoryDone(API_STATE_SUCCESS, fixture("video_categories.json"), ""), API_STATE_SUCCESS);
    ASSERT_EQ(dm->m_vecVideoCategory.size(), 3u);
    EXPECT_EQ(dm->m_vecVideoCategory[0].categorycode, "vc0001");
    EXPECT_EQ(dm->m_vecVideoCategory[2].categoryname, "綜藝");
    // The vc0009 entry is gone and only HOT remains. The size is checked first because operator[]
    // on the next line would create a missing HOT entry and hide its absence.
    ASSERT_EQ(dm->m_mapVideoByCategory.size(), 1u);
    EXPECT_TRUE(dm->m_mapVideoByCategory["HOT"].items.empty());
}

TEST_F(Catalogue, RowsDecideHowManyEntriesAreRead) {
    Json::Value answer = fixture("video_categories.json");
    // The fixture holds three categories, so 2 cuts the list short and the 5 used further down
    // reaches past its end.
    answer["rows"] = 2;
    dm->onListVideoCategoryDone(API_STATE_SUCCESS, answer, "");
    EXPECT_EQ(dm->m_vecVideoCategory.size(), 2u);

    // Entries past the end of the results read as empty ones.
    answer["rows"] = 5;
    dm->onListVideoCategoryDone(API_STATE_SUCCESS, answer, "");
    ASSERT_EQ(dm->m_vecVideoCategory.size(), 5u);
    EXPECT_EQ(dm->m_vecVideoCategory[2].categorycode, "vc0003");
    // The fourth and fifth entries don't exist in the answer, yet they still take a place in the
    // list with an empty code.
    EXPECT_EQ(dm->m_vecVideoCategory[4].categorycode, "");
}

// -- Videos of a category ------------------------------------------------------------------

TEST_F(Catalogue, VideosOfAKnownCategoryAreSortedByOrderWithTheServicesTotal) {
    // The category must be listed before its videos arrive, since the handler stores videos only
    // for categories it knows.
    dm->m_vecVideoCategory = {category("vc0001")};
    EXPECT_EQ(dm->onListVideoByCategoryDone(API_STATE_SUCCESS, fixture("videos_by_category.json"), "vc0001"),
              API_STATE_SUCCESS);
    const ListVideo& list = dm->m_mapVideoByCategory["vc0001"];
    EXPECT_EQ(codes(list), "v000202 v000203 v000201");
    // The total comes from the service and is larger than the three videos on this page, so it
    // can't stand for the size of items.
    EXPECT_EQ(list.total, 57);
}

// An unlisted category still returns plain success, so the return value alone doesn't tell whether
// the videos were stored. The check uses count because operator[] would insert the very entry that
// must be absent.
TEST_F(Catalogue, VideosOfAnUnknownCategoryAreNotStored) {
    dm->m_vecVideoCategory = {category("vc0002")};
    EXPECT_EQ(dm->onListVideoByCategoryDone(API_STATE_SUCCESS, fixture("videos_by_category.json"), "vc0001"),
              API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_mapVideoByCategory.count("vc0001"), 0u);
}

TEST_F(Catalogue, VideosWithoutAnOrderTakeTheirListPosition) {
    dm->m_vecVideoCategory = {category("vc0001")};
    Json::Value answer = categoryPage({"", "", ""});
    // From a start of 11 the positions are 11, 12 and 13. The first video brings its own 12 and
    // ties with the second one's position, and the tie must keep list order.
    answer["start"] = 11;
    answer["results"][0]["ordernum"] = 12;  // the same key as the next one's position: it goes first
    dm->onListVideoByCategoryDone(API_STATE_SUCCESS, answer, "vc0001");
    const ListVideo& list = dm->m_mapVideoByCategory["vc0001"];
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(codes(list), "v1 v2 v3");
    EXPECT_EQ(list.items[0].ordernum, 12);
    EXPECT_EQ(list.items[1].ordernum, 12);
    EXPECT_EQ(list.items[2].ordernum, 13);
}

// One shelf date and whether the month filter lets it through. The accepted spellings are loose,
// so the values below also pin down how incomplete or odd dates are read.
struct MonthCase {
    const char* onshelftime;
    bool kept;  // as the 101st entry of the current type's category in March
};

class MonthFilter : public DataManagerTest, public ::testing::WithParamInterface<MonthCase> {};

// A page has 100 January videos, then the date under test, then a March one. If the tested date is
// kept, both extra entries are stored and the count is 102. If it is dropped, reading stops there
// and the count is 100, not 101.
TEST_P(MonthFilter, AfterTheFirstHundredOnlyThisMonthsArrivalsAreKept) {
    dm->m_vecVideoCategory = {category("movie")};
    // The filter is active only when the current type code equals the category being filled, so
    // both are set to the same value.
    dm->m_strTypeCode = "movie";
    std::vector<std::string> dates(100, "2024/01/05 00:00:00");
    dates.push_back(GetParam().onshelftime);
    dates.push_back("2024/03/01 00:00:00");
    dm->onListVideoByCategoryDone(API_STATE_SUCCESS, categoryPage(dates), "movie");
    // A dropped entry ends the page: the March entry after it is not read either.
    EXPECT_EQ(dm->m_mapVideoByCategory["movie"].items.size(), GetParam().kept ? 102u : 100u);
}

// The month is the number after the first slash, or the leading number when there is no slash.
// "2024-03-15" therefore reads as 2024 and is dropped, as are "x3" and the empty text, while a
// March date from another year passes.
INSTANTIATE_TEST_SUITE_P(Dates, MonthFilter,
                         ::testing::Values(MonthCase{"2024/03/15 10:00:00", true}, MonthCase{"2024/3/1", true},
                                           MonthCase{"2023/03/30", true},  // the month alone counts
                                           MonthCase{"2024/02/29 23:59:59", false},
                                           MonthCase{"2024/03", true},  // a single "/": what follows it
                                           MonthCase{"3", true},        // no "/": the leading number
                                           MonthCase{"2024-03-15 10:00:00", false}, MonthCase{"2024/x3/15", false},
                                           MonthCase{"", false}));

// The current type is movie but the answer is for drama, so all 150 January videos stay, including
// the 50 past the first hundred.
TEST_F(Catalogue, TheMonthFilterAppliesOnlyToTheCurrentTypesCategory) {
    dm->m_vecVideoCategory = {category("drama")};
    dm->m_strTypeCode = "movie";
    std::vector<std::string> dates(150, "2024/01/05 00:00:00");
    dm->onListVideoByCategoryDone(API_STATE_SUCCESS, categoryPage(dates), "drama");
    EXPECT_EQ(dm->m_mapVideoByCategory["drama"].items.size(), 150u);
}

// The first hundred are from November and would fail the month test, but it isn't applied to them.
// The five March videos after them pass it, which gives 105.
TEST_F(Catalogue, TheMonthFilterNeverDropsTheFirstHundred) {
    dm->m_vecVideoCategory = {category("movie")};
    dm->m_strTypeCode = "movie";
    std::vector<std::string> dates(100, "2023/11/05 00:00:00");
    dates.insert(dates.end(), 5, "2024/03/02 00:00:00");
    dm->onListVideoByCategoryDone(API_STATE_SUCCESS, categoryPage(dates), "movie");
    EXPECT_EQ(dm->m_mapVideoByCategory["movie"].items.size(), 105u);
}

// -- Episodes --------------------------------------------------------------------------------

TEST_F(Catalogue, EpisodesOfACategoryTakeTheirListPositionsAndReplaceTheOldList) {
    // Seven old episodes against three in the answer: a handler that appended or overwrote in
    // place would leave a different size.
    dm->m_mapEpisodeByCategory["vc0002"].items.assign(7, VideoEpisode());
    EXPECT_EQ(dm->onListEpisodeByCategoryDone(API_STATE_SUCCESS, fixture("episodes_by_category.json"), "vc0002"),
              API_STATE_SUCCESS);
    const ListVideoEpisode& list = dm->m_mapEpisodeByCategory["vc0002"];
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.total, 3);
    EXPECT_EQ(list.items[0].episodecode, "ep0001");
    // The order field counts from 1, so index 0 holds 1 and index 2 holds 3.
    EXPECT_EQ(list.items[0].order, 1);
    EXPECT_EQ(list.items[0].intro, "一個家族的故事");
    EXPECT_EQ(list.items[0].getPosterImgCode(), "epimg1");
    EXPECT_EQ(list.items[2].order, 3);
}

// The tag names the episode, but the videos go to the single m_listEpisodeVideo, which is not
// keyed by episode. The list must come out in reverse, with v000303 at the front.
TEST_F(Catalogue, VideosOfAnEpisodeAreListedLastFirst) {
    EXPECT_EQ(dm->onListVideoByEpisodeDone(API_STATE_SUCCESS, fixture("videos_by_episode.json"), "ep0001"),
              API_STATE_SUCCESS);
    EXPECT_EQ(codes(dm->m_listEpisodeVideo), "v000303 v000302 v000301");
    EXPECT_EQ(dm->m_listEpisodeVideo.total, 3);
}

// -- Shelves ---------------------------------------------------------------------------------

TEST_F(Catalogue, ShelvesOfACategoryComeWithOneEmptyVideoListEach) {
    // Four old lists must shrink to two, one for each shelf in the answer.
    dm->m_vecShelfVideo.assign(4, ListVideo());
    EXPECT_EQ(dm->onListShelfByCategoryDone(API_STATE_SUCCESS, fixture("shelves_by_category.json"), "sc0001"),
              API_STATE_SUCCESS);
    ASSERT_EQ(dm->m_vecShelf.size(), 2u);
    // The two vectors are matched by index: the videos of m_vecShelf[1] belong in
    // m_vecShelfVideo[1]. Their sizes have to stay equal for that to work.
    ASSERT_EQ(dm->m_vecShelfVideo.size(), 2u);
    EXPECT_EQ(dm->m_vecShelf[0].shelfcode, "sh000010");
    EXPECT_EQ(dm->m_vecShelf[0].intro, "春季新片");
    EXPECT_EQ(dm->m_vecShelf[1].shelfname, "經典回顧");
    EXPECT_TRUE(dm->m_vecShelfVideo[1].items.empty());
}

// The skipped entry leaves no gap, so the two real categories sit at indexes 0 and 1.
TEST_F(Catalogue, CategoriesOfTheShelfSkipWhatIsNotAnObject) {
    EXPECT_EQ(dm->onListCategoryByShelfDone(API_STATE_SUCCESS, fixture("categories_by_shelf.json"), ""),
              API_STATE_SUCCESS);
    ASSERT_EQ(dm->m_vecCategoryByShelf.size(), 2u);
    EXPECT_EQ(dm->m_vecCategoryByShelf[0].categorycode, "sc0001");
    EXPECT_EQ(dm->m_vecCategoryByShelf[1].categoryname, "免費專區");
}

// The tag decides where a shelf's videos are filed, and the accessor reads back that place. This
// lets the same tests run over three different destinations.
struct ShelfTarget {
    const char* tag;
    const char* name;
    std::function<const ListVideo&(const DataManager&)> list;
};

class ShelfVideos : public DataManagerTest, public ::testing::WithParamInterface<ShelfTarget> {
protected:
    // The base set-up has to run first because it prepares `dm`. The shelves are loaded next,
    // since a shelf found through the list must already be there when its videos arrive.
    void SetUp() override {
        DataManagerTest::SetUp();
        dm->onListShelfByCategoryDone(API_STATE_SUCCESS, fixture("shelves_by_category.json"), "sc0001");
    }
};

TEST_P(ShelfVideos, OffShelfVideosAreDroppedAndTheRestFiledInOrder) {
    EXPECT_EQ(dm->onListVideoByShelfDone(API_STATE_SUCCESS, fixture("shelf_videos.json"), GetParam().tag),
              API_STATE_SUCCESS);
    const ListVideo& list = GetParam().list(*dm);
    // The second video left the shelf on the first of the month.
    EXPECT_EQ(codes(list), "v000101 v000103");
    // The total counts the videos that were kept, not those in the answer, because the dropped one
    // is left out of it.
    EXPECT_EQ(list.total, 2);
    // The second video kept still has order number 3, so dropping one doesn't renumber those after
    // it.
    EXPECT_EQ(list.items[1].ordernum, 3);
    EXPECT_EQ(list.items[1].periodType, VideoItem::kPeriodFree);
}

TEST_P(ShelfVideos, ANewAnswerReplacesTheShelfsVideos) {
    dm->onListVideoByShelfDone(API_STATE_SUCCESS, fixture("shelf_videos.json"), GetParam().tag);
    Json::Value second = fixture("shelf_videos.json");
    // The second answer reads only the first video, so both the list and its total must fall to 1.
    // A handler that merged answers would leave v000103 behind.
    second["rows"] = 1;
    dm->onListVideoByShelfDone(API_STATE_SUCCESS, second, GetParam().tag);
    EXPECT_EQ(codes(GetParam().list(*dm)), "v000101");
    EXPECT_EQ(GetParam().list(*dm).total, 1);
}

// sh000001 goes to m_listShelfVideo and sh000003 to the HOT category. sh000011 is the second
// listed shelf, so it goes to index 1 of m_vecShelfVideo. The accessors use at() because the
// manager is const and a missing destination should throw instead of being created.
INSTANTIATE_TEST_SUITE_P(
    Targets, ShelfVideos,
    ::testing::Values(ShelfTarget{"sh000001", "FreeZone",
                                  [](const DataManager& d) -> const ListVideo& { return d.m_listShelfVideo; }},
                      ShelfTarget{
                          "sh000003", "HotList",
                          [](const DataManager& d) -> const ListVideo& { return d.m_mapVideoByCategory.at("HOT"); }},
                      ShelfTarget{"sh000011", "SecondShelf",
                                  [](const DataManager& d) -> const ListVideo& { return d.m_vecShelfVideo.at(1); }}),
    [](const ::testing::TestParamInfo<ShelfTarget>& info) { return info.param.name; });

// An unlisted shelf has nowhere to put its videos. The handler reports the no-cache form of
// success, and neither the listed shelves nor m_listShelfVideo may receive any of them.
TEST_F(Catalogue, VideosOfAShelfNotListedAreNotCached) {
    dm->onListShelfByCategoryDone(API_STATE_SUCCESS, fixture("shelves_by_category.json"), "sc0001");
    EXPECT_EQ(dm->onListVideoByShelfDone(API_STATE_SUCCESS, fixture("shelf_videos.json"), "sh999999"),
              API_STATE_SUCCESS_NO_CACHE);
    for (const ListVideo& list : dm->m_vecShelfVideo) EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(dm->m_listShelfVideo.items.empty());
}

TEST_F(Catalogue, AShelfWhoseVideoListWasDroppedGetsOneBack) {
    dm->onListShelfByCategoryDone(API_STATE_SUCCESS, fixture("shelves_by_category.json"), "sc0001");
    // Breaks the pairing on purpose: two shelves are listed but no video list is left. The handler
    // must bring the vector back to two entries before it files at index 1.
    dm->m_vecShelfVideo.clear();
    EXPECT_EQ(dm->onListVideoByShelfDone(API_STATE_SUCCESS, fixture("shelf_videos.json"), "sh000011"),
              API_STATE_SUCCESS);
    ASSERT_EQ(dm->m_vecShelfVideo.size(), 2u);
    EXPECT_EQ(dm->m_vecShelfVideo[1].total, 2);
}

// -- Genres ----------------------------------------------------------------------------------

TEST_F(Catalogue, VideosOfAListedGenreAreLatestOnShelfFirstWithoutOffShelfOnes) {
    // The movie settings supply the list of genres, so they have to be loaded before a genre's
    // videos can be stored.
    dm->onGetMovieSettingDone(API_STATE_SUCCESS, fixture("movie_setting.json"), "");
    EXPECT_EQ(dm->onListVideoByTypeDone(API_STATE_SUCCESS, fixture("videos_by_type.json"), "tp0001"),
              API_STATE_SUCCESS);
    const ListVideo& list = dm->m_mapVideoByType["tp0001"];
    EXPECT_EQ(codes(list), "v000403 v000401");
    EXPECT_EQ(list.total, 2);
    // The difference is signed and negative here: five times kDay plus another 43,200, the value
    // of 12 * 3600.
    EXPECT_EQ(list.items[0].dateDiff, -5 * static_cast<int>(kDay) - 12 * 3600);
}

// Two ways for a genre to be unlisted: no settings loaded yet, and settings loaded that don't
// contain tp0009. Both give the no-cache state.
TEST_F(Catalogue, VideosOfAGenreThePropertiesDoNotListAreNotCached) {
    EXPECT_EQ(dm->onListVideoByTypeDone(API_STATE_SUCCESS, fixture("videos_by_type.json"), "tp0001"),
              API_STATE_SUCCESS_NO_CACHE);
    dm->onGetMovieSettingDone(API_STATE_SUCCESS, fixture("movie_setting.json"), "");
    EXPECT_EQ(dm->onListVideoByTypeDone(API_STATE_SUCCESS, fixture("videos_by_type.json"), "tp0009"),
              API_STATE_SUCCESS_NO_CACHE);
    // The early answer for tp0001 isn't kept for later, so loading the settings afterwards doesn't
    // bring its videos back.
    EXPECT_EQ(dm->m_mapVideoByType.count("tp0001"), 0u);
    EXPECT_EQ(dm->m_mapVideoByType.count("tp0009"), 0u);
}

TEST_F(Catalogue, NewsImagesMapEachTypeToItsSecondImage) {
    // A leftover entry that must disappear, since the map is compared as a whole below. The second
    // type stays in the map with an empty image code instead of being left out.
    dm->m_mapNewsImage["stale"] = "x";
    EXPECT_EQ(dm->onListNewsImageDone(API_STATE_SUCCESS, fixture("news_images.json"), ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_mapNewsImage, (std::map<std::string, std::string>{{"tp0001", "n1b"}, {"tp0002", ""}}));
    // The answer is logged whole, styled.
    ASSERT_EQ(logs.size(), 1u);
    // rfind with position 0 tests only the start of the text, so this checks that the log line
    // begins with the prefix and an opening brace on its own line.
    EXPECT_EQ(logs[0].rfind("gg={\n", 0), 0u) << logs[0];
    EXPECT_NE(logs[0].find("\"imagecode\" : \"n1b\""), std::string::npos);
}

// -- One video --------------------------------------------------------------------------------

TEST_F(Catalogue, TheVideoMatchingTheTagBecomesTheOpenedVideo) {
    // The address of the previously opened video must be cleared, otherwise it would stay attached
    // to the new one.
    dm->m_videoClicked.mediaUrl = "http://127.0.0.1/previous.m3u8";
    EXPECT_EQ(dm->onGetVideoDone(API_STATE_SUCCESS, fixture("video_query.json"), "v000701"), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_videoClicked.videocode, "v000701");
    EXPECT_EQ(dm->m_videoClicked.subtitle, "我們一起追的女孩");
    EXPECT_EQ(dm->m_videoClicked.getVideoFile("01").filekey, "fk701");
    // A single video has no place in a list, so its order number stays at -1.
    EXPECT_EQ(dm->m_videoClicked.ordernum, -1);
    EXPECT_EQ(dm->m_videoClicked.mediaUrl, "");
}

// One results value with the state it must return and the video that must be open afterwards.
struct VideoAnswer {
    const char* name;
    const char* results;
    API_STATE_TOKEN_DEF expected;
    const char* openedAfter;  // videocode of m_videoClicked afterwards
};

class VideoQuery : public DataManagerTest, public ::testing::WithParamInterface<VideoAnswer> {};

TEST_P(VideoQuery, ScansTheResultsForTheTag) {
    // Marks the opened video, so a case that expects "before" proves that the handler left it
    // untouched.
    dm->m_videoClicked.videocode = "before";
    Json::Value answer = json(R"({"status": {"code": "00000"}})");
    answer["results"] = json(GetParam().results);
    EXPECT_EQ(dm->onGetVideoDone(API_STATE_SUCCESS, answer, "v1"), GetParam().expected);
    EXPECT_EQ(dm->m_videoClicked.videocode, GetParam().openedAfter);
}

// The scan goes from the front and ends at the first match or the first empty or null entry. An
// empty entry before the match therefore gives the no-cache state and hides the match, while one
// after it is never reached. Finding no match in a list of real entries is still plain success,
// and so is a results value that isn't a list.
INSTANTIATE_TEST_SUITE_P(
    Answers, VideoQuery,
    ::testing::Values(
        VideoAnswer{"Match", R"([{"videocode": "v0"}, {"videocode": "v1"}])", API_STATE_SUCCESS, "v1"},
        VideoAnswer{"NoMatch", R"([{"videocode": "v0"}])", API_STATE_SUCCESS, "before"},
        VideoAnswer{"NumericCode", R"([{"videocode": 1}])", API_STATE_SUCCESS, "before"},
        VideoAnswer{"EmptyList", "[]", API_STATE_SUCCESS_NO_CACHE, "before"},
        VideoAnswer{"EmptyBeforeMatch", R"([{}, {"videocode": "v1"}])", API_STATE_SUCCESS_NO_CACHE, "before"},
        VideoAnswer{"NullBeforeMatch", R"([null, {"videocode": "v1"}])", API_STATE_SUCCESS_NO_CACHE, "before"},
        VideoAnswer{"EmptyAfterMatch", R"([{"videocode": "v1"}, {}])", API_STATE_SUCCESS, "v1"},
        VideoAnswer{"NotAList", R"({"videocode": "v1"})", API_STATE_SUCCESS, "before"}),
    [](const ::testing::TestParamInfo<VideoAnswer>& info) { return info.param.name; });

}  // namespace
