// The channel list, channel details, programme guide and programme on air.

#include "DataManagerFixture.h"

using namespace data_manager_test;

namespace {

using ChannelHandlers = DataManagerTest;

// Three old entries against an answer of two show that the list is cleared first: appending would
// leave five entries, and overwriting in place would leave a stale third.
TEST_F(ChannelHandlers, TheChannelListIsReplacedInAnswerOrder) {
    dm->m_vecChannelList.assign(3, DataChannelList{"old", "", "", ""});
    EXPECT_EQ(dm->onGetChannelListDone(API_STATE_SUCCESS, fixture("channel_list.json"), ""), API_STATE_SUCCESS);
    ASSERT_EQ(dm->m_vecChannelList.size(), 2u);
    EXPECT_EQ(dm->m_vecChannelList[0].channelcode, "ch001");
    EXPECT_EQ(dm->m_vecChannelList[0].channelname, "新聞台");
    EXPECT_EQ(dm->m_vecChannelList[0].imagecode, "logo001");
    EXPECT_EQ(dm->m_vecChannelList[1].channelcode, "ch002");
}

// Failing to find a list is not reported: the handler still returns success, so a caller cannot
// tell from the state whether the list changed.
TEST_F(ChannelHandlers, AChannelListWithoutResultsKeepsTheOldList) {
    dm->m_vecChannelList.assign(1, DataChannelList{"old", "", "", ""});
    // These are results as an object, no results at all, and an answer that is itself an array.
    // Only an array under "results" counts as a list.
    for (const char* answer : {R"({"results": {"channelcode": "ch9"}})", R"({"status": {"code": "00000"}})", "[]"}) {
        EXPECT_EQ(dm->onGetChannelListDone(API_STATE_SUCCESS, json(answer), ""), API_STATE_SUCCESS) << answer;
        ASSERT_EQ(dm->m_vecChannelList.size(), 1u) << answer;
        EXPECT_EQ(dm->m_vecChannelList[0].channelcode, "old");
    }
    // An empty list is still a list: the service has no channels now.
    EXPECT_EQ(dm->onGetChannelListDone(API_STATE_SUCCESS, json(R"({"results": []})"), ""), API_STATE_SUCCESS);
    EXPECT_TRUE(dm->m_vecChannelList.empty());
}

TEST_F(ChannelHandlers, ChannelDetailsAreFiledUnderTheTagAndReplacedWhole) {
    // A second channel is filled beforehand so that a handler clearing the whole map, not just the
    // entry named by the tag, would be caught.
    dm->m_mapDataNowPlaying["ch002"].channelname = "other channel";
    dm->m_mapDataNowPlaying["ch001"].desp = "stale";
    EXPECT_EQ(dm->onGetChannelQueryDone(API_STATE_SUCCESS, fixture("channel_query.json"), "ch001"), API_STATE_SUCCESS);
    const DataNowPlaying& details = dm->m_mapDataNowPlaying["ch001"];
    EXPECT_EQ(details.channelname, "新聞台");
    EXPECT_EQ(details.imagecode, "big001");
    EXPECT_EQ(details.desp, "全天候新聞頻道");
    EXPECT_EQ(dm->m_mapDataNowPlaying["ch002"].channelname, "other channel");

    // No first result: the entry is emptied, not kept.
    EXPECT_EQ(
        dm->onGetChannelQueryDone(API_STATE_SUCCESS, json(R"({"status": {"code": "00000"}, "results": []})"), "ch001"),
        API_STATE_SUCCESS);
    // Reading with [] makes an empty entry when there is none, so these checks hold whether the
    // handler resets the entry or erases it.
    EXPECT_EQ(dm->m_mapDataNowPlaying["ch001"].channelname, "");
    EXPECT_EQ(dm->m_mapDataNowPlaying["ch001"].desp, "");
}

TEST_F(ChannelHandlers, TheGuideReplacesTheChannelsGuide) {
    // This day is absent from the answer. Merging day by day would leave it behind, giving three
    // days instead of two.
    dm->m_mapEpg["ch001"].epgs["2024-03-14"] = {EpgShow()};
    EXPECT_EQ(dm->onGetChannelQueryEPGDone(API_STATE_SUCCESS, fixture("channel_epg.json"), "ch001"), API_STATE_SUCCESS);
    EpgList& guide = dm->m_mapEpg["ch001"];
    ASSERT_EQ(guide.epgs.size(), 2u);
    EXPECT_EQ(guide.epgs.count("2024-03-14"), 0u);
    const std::vector<EpgShow> today = guide.getEpgItem("2024-03-15");
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(today[0].name, "早安新聞");
    EXPECT_EQ(today[0].fileKey, "e1");
    // Minutes count from midnight of the programme's own day and run on past 1440: 23:30 is 23 *
    // 60 + 30 = 1410, and an end at 00:30 the next day is 1440 + 30 = 1470, so the end stays
    // larger than the start.
    EXPECT_EQ(today[2].startMinute, 1410);
    EXPECT_EQ(today[2].endMinute, 1470);
    // 12:00 now: the midday news is on.
    EXPECT_EQ(guide.getNowPlayIndex("2024-03-15"), 1);
    EXPECT_EQ(guide.getEpgItem("2024-03-16").size(), 1u);
    EXPECT_EQ(dm->m_mapEpg.size(), 1u);
}

TEST_F(ChannelHandlers, NowPlayingReplacesTheFiveTextsAndKeepsTheScreensState) {
    NowPlaying& held = dm->m_mapNowPlaying["ch001"];
    held.state = 11;
    held.intro = "stale";
    EXPECT_EQ(dm->onGetChannelNowPlayingDone(API_STATE_SUCCESS, fixture("now_playing.json"), "ch001"),
              API_STATE_SUCCESS);
    // Looked up again instead of read through held: if the handler erased and re-inserted the
    // entry, the old reference would dangle.
    const NowPlaying& now = dm->m_mapNowPlaying["ch001"];
    EXPECT_EQ(now.epgtime, "2024-03-15");
    EXPECT_EQ(now.name, "午間新聞");
    EXPECT_EQ(now.intro, "正午新聞");
    EXPECT_EQ(now.starttime, "12:00:00");
    EXPECT_EQ(now.endtime, "13:00:00");
    EXPECT_EQ(now.state, 11);
}

TEST_F(ChannelHandlers, NowPlayingWithoutAProgrammeEmptiesTheTexts) {
    dm->m_mapNowPlaying["ch001"].name = "old";
    EXPECT_EQ(
        dm->onGetChannelNowPlayingDone(
            API_STATE_SUCCESS,
            json(R"({"status": {"code": "00000"}, "results": [{"epgtime": "2024-03-15", "epgs": []}]})"), "ch001"),
        API_STATE_SUCCESS);
    // The day comes from the result itself and not from a programme, so it is filled even though
    // epgs is empty.
    EXPECT_EQ(dm->m_mapNowPlaying["ch001"].epgtime, "2024-03-15");
    EXPECT_EQ(dm->m_mapNowPlaying["ch001"].name, "");
}

}  // namespace
