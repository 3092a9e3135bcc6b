// Programme minutes, the guide map and the programme on air.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/data/EpgList.h"
#include "Classes/data/EpgShow.h"
#include "RecordTestSupport.h"

using records_test::FixedClock;
using records_test::json;

namespace {

// Goes through setData instead of filling fields, because the minutes and the duration are derived
// there from the two texts.
EpgShow show(const char* start, const char* end) {
    Json::Value j(Json::objectValue);
    j["starttime"] = start;
    j["endtime"] = end;
    EpgShow s;
    s.setData(j);
    return s;
}

// 2024-03-15 00:00:00 UTC.
constexpr std::time_t kMidnight = 1710460800;

}  // namespace

// Minutes are hour * 60 + minute, and the duration is end minus start. An end whose hour is
// smaller than the start's is taken as next day and raised by 1440: 02:15 after 22:00 gives 135 +
// 1440 = 1575, hence 1575 - 1320 = 255.
TEST(EpgShow, MinutesOfTheDay) {
    struct Case {
        const char* start;
        const char* end;
        int startMinute, endMinute, duration;
    };
    // Negative durations are kept as they come. An end text too short to read stays 0 and is not
    // raised to the next day, so 12:00:00 to "13:00" gives 0 - 720 = -720. In "9:5:00:00" the 5
    // does not count as minutes: 540 is 9 * 60 alone.
    const Case cases[] = {
        {"06:00:00", "07:30:00", 360, 450, 90},
        {"00:00:00", "00:05:00", 0, 5, 5},
        {"23:30:00", "00:30:00", 1410, 1470, 60},  // past midnight
        {"22:00:00", "02:15:00", 1320, 1575, 255},
        {"12:00:00", "12:00:00", 720, 720, 0},
        {"12:30:00", "12:10:00", 750, 730, -20},   // same hour is not raised
        {"12:00", "13:00:00", 0, 780, 780},         // a start of 7 characters or less is 0
        {"12:00:00", "13:00", 720, 0, -720},
        {"", "", 0, 0, 0},
        {"xx:yy:zz", "ab:cd:ef", 0, 0, 0},         // no digits read as 0
        {"9:5:00:00", "10:00:00", 540, 600, 60},   // only the leading digits of each field count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const EpgShow s = show(c.start, c.end);
        EXPECT_EQ(s.startMinute, c.startMinute);
        EXPECT_EQ(s.endMinute, c.endMinute);
        EXPECT_EQ(s.duration, c.duration);
    }
}

TEST(EpgShow, ReadsItsTexts) {
    EpgShow s;
    // Member names are case sensitive, so "filekey" must not be taken for "fileKey".
    s.setData(json(R"({"name":"八點檔","intro":"連續劇","starttime":"20:00:00","endtime":"21:00:00",
                       "fileKey":"fk-1","filekey":"wrong key"})"));
    EXPECT_EQ(s.name, "八點檔");
    EXPECT_EQ(s.intro, "連續劇");
    EXPECT_EQ(s.fileKey, "fk-1");
    EXPECT_EQ(s.duration, 60);
}

// The chosen programme is the first whose end minute is greater than the current minute, and its
// start plays no part. At 18:30 the minute is 1110, equal to the third show's end, so the search
// moves on to the late show, which ends at 1500. When nothing qualifies, the index is 0.
TEST(EpgList, NowPlayingIndex) {
    EpgList guide;
    guide.addEpgItem("2024-03-15", {show("06:00:00", "08:00:00"), show("08:00:00", "12:00:00"),
                                    show("12:00:00", "18:30:00"), show("23:00:00", "01:00:00")});
    struct Case {
        int hour, minute;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0},     // before the first programme: the first
        {5, 59, 0},
        {7, 59, 0},
        {8, 0, 1},     // a programme that ends now is over
        {11, 59, 1},
        {12, 0, 2},
        {18, 29, 2},
        {18, 30, 3},   // the gap before the late show belongs to it
        {23, 59, 3},   // the show past midnight ends at minute 1500
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // The extra 30 seconds show that only whole minutes count: 07:59:30 still belongs to the
        // show ending at 08:00.
        FixedClock clock(kMidnight + c.hour * 3600 + c.minute * 60 + 30);
        EXPECT_EQ(guide.getNowPlayIndex("2024-03-15"), c.expected);
    }

    EpgList dayShows;
    // The key "d" is no date, so the lookup uses the day purely as a map key. The last end is
    // minute 720 and the clock below stands at 780, past both shows, which gives 0 and not the
    // last index.
    dayShows.addEpgItem("d", {show("06:00:00", "08:00:00"), show("08:00:00", "12:00:00")});
    FixedClock late(kMidnight + 13 * 3600);
    EXPECT_EQ(dayShows.getNowPlayIndex("d"), 0);  // after the last programme
    EXPECT_EQ(dayShows.getNowPlayIndex("unknown"), 0);
    // An empty guide with an empty key also answers 0, so a caller must check that the day has
    // programmes before using the index.
    EXPECT_EQ(EpgList().getNowPlayIndex(""), 0);
}

TEST(EpgList, NowPlayingUsesLocalTime) {
    // Without zone data the local time would be UTC, and the second check below would fail.
    if (!std::ifstream("/usr/share/zoneinfo/Asia/Taipei")) GTEST_SKIP() << "no zone data";
    EpgList guide;
    guide.addEpgItem("d", {show("06:00:00", "09:00:00"), show("09:00:00", "12:00:00")});
    {
        // The braces end this clock before the next one is set.
        FixedClock clock(kMidnight + 30 * 60, "Asia/Taipei");  // 08:30 in Taipei
        EXPECT_EQ(guide.getNowPlayIndex("d"), 0);
    }
    {
        FixedClock clock(kMidnight + 90 * 60, "Asia/Taipei");  // 09:30 in Taipei
        // In UTC this moment is 01:30, before the first show, and would give 0. Index 1 therefore
        // comes from the local hour.
        EXPECT_EQ(guide.getNowPlayIndex("d"), 1);
    }
}

// Adding a day replaces what was filed under it. Looking up has a side effect: in a guide that
// already holds something, an unknown day is inserted with an empty list, while an empty key
// inserts nothing.
TEST(EpgList, DaysAreReplacedAndCopiedOut) {
    EpgList guide;
    EXPECT_TRUE(guide.getEpgItem("2024-03-15").empty());
    EXPECT_TRUE(guide.epgs.empty());  // an empty guide files nothing

    guide.addEpgItem("2024-03-15", {show("06:00:00", "07:00:00"), show("07:00:00", "08:00:00")});
    guide.addEpgItem("2024-03-15", {show("09:00:00", "10:00:00")});
    std::vector<EpgShow> day = guide.getEpgItem("2024-03-15");
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0].startMinute, 540);
    day.clear();  // a copy
    EXPECT_EQ(guide.getEpgItem("2024-03-15").size(), 1u);

    EXPECT_TRUE(guide.getEpgItem("").empty());
    EXPECT_EQ(guide.epgs.size(), 1u);
    EXPECT_TRUE(guide.getEpgItem("2024-03-16").empty());
    EXPECT_EQ(guide.epgs.size(), 2u);  // an unknown day is filed, empty
}

// A new answer replaces the whole map, so "stale" goes. Elements that are not objects are dropped
// at both levels, but a day whose "epgs" is no list is still filed, with no programmes. That
// leaves three days.
TEST(EpgList, ReadsTheGuideAnswer) {
    EpgList guide;
    guide.addEpgItem("stale", {show("01:00:00", "02:00:00")});
    guide.setData(json(R"([
      {"epgtime":"2024-03-15","epgs":[{"name":"早安","starttime":"06:00:00","endtime":"07:00:00"},
                                       "x", {"name":"午安","starttime":"12:00:00","endtime":"13:00:00"}]},
      "not a day",
      {"epgtime":"2024-03-16","epgs":{"name":"no list"}},
      {"epgtime":"2024-03-14","epgs":[]}
    ])"));
    ASSERT_EQ(guide.epgs.size(), 3u);
    EXPECT_EQ(guide.epgs.count("stale"), 0u);
    const auto today = guide.getEpgItem("2024-03-15");
    ASSERT_EQ(today.size(), 2u);
    EXPECT_EQ(today[0].name, "早安");
    EXPECT_EQ(today[1].name, "午安");
    EXPECT_TRUE(guide.getEpgItem("2024-03-16").empty());
    // Keys are in date order whatever the answer's order.
    EXPECT_EQ(guide.epgs.begin()->first, "2024-03-14");

    // An answer that is not an array still clears the guide.
    guide.setData(json(R"({"results":[]})"));
    EXPECT_TRUE(guide.epgs.empty());
}
