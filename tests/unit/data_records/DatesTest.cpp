// Service date texts, day distances and availability periods, all against a fixed now.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "Classes/data/ServiceDate.h"
#include "Classes/data/VideoItem.h"
#include "RecordTestSupport.h"

using records_test::FixedClock;
using records_test::json;
using records_test::kDay;
using records_test::kNow;

// The clock stands at kNow, which the first row equates with 2024-03-15 12:00:00, so each expected
// moment can be written as an offset from it. Both entry points get the same text: toTime must
// give the absolute moment and secondsFromNow the signed distance, and they must agree on which
// texts are dates at all.
TEST(ServiceDate, TextsAndTheMomentsTheyName) {
    FixedClock clock(kNow);
    struct Case {
        const char* text;
        bool isDate;
        std::time_t moment;
    };
    // A text too short to hold a full time counts as the last second of its day: from noon that is
    // 11*3600 + 59*60 + 59 = 43199 seconds ahead. The sixteen characters of "2024-03-15 12:00"
    // fall under this rule too, so their 12:00 has no effect. Accepted fields are range checked,
    // with month 0 and 13, day 0 and 32, hour 24 and minute 60 all refused.
    const Case cases[] = {
        {"2024-03-15 12:00:00", true, kNow},
        {"2024-03-15 12:00:01.500", true, kNow + 1},  // the rest is not read
        {"2024/03/15 12:00:00", true, kNow},          // separators are not looked at
        {"2024-03-15", true, kNow + 11 * 3600 + 59 * 60 + 59},  // the day lasts to 23:59:59
        {"2024-03-15 12:00", true, kNow + 11 * 3600 + 59 * 60 + 59},  // too short for a time
        {"2024-02-29 00:00:00", true, 1709164800},
        {"1970-01-01 00:00:00", true, 0},
        {"2024-03-1", false, 0},  // nine characters
        {"", false, 0},
        {"2024-3-15 12:00:00", false, 0},   // one-digit month shifts the fields
        {"abcd-ef-gh", false, 0},
        {"2024-13-01", false, 0},
        {"2024-00-10", false, 0},
        {"2024-03-32", false, 0},
        {"2024-03-00", false, 0},
        {"2024-03-15 24:00:00", false, 0},
        {"2024-03-15 12:60:00", false, 0},
        {"2024-03-15 12:00:xx", false, 0},
        {"２０２４-03-15", false, 0},  // full-width digits are not digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no row expects. With 0 here, the 1970 row would pass even if toTime
        // accepted the text and stored nothing.
        std::time_t t = -7;
        EXPECT_EQ(ServiceDate::toTime(c.text, t), c.isDate);
        if (c.isDate) {
            // The moment is compared for accepted texts alone; for a refused one the table states
            // no value.
            EXPECT_EQ(t, c.moment);
        }
        long long seconds = 0;
        EXPECT_EQ(ServiceDate::secondsFromNow(c.text, seconds), c.isDate);
        if (c.isDate) {
            // The distance is date minus now, so past dates are negative: the 1970 row expects
            // -kNow. It is computed as long long because such distances can exceed an int.
            EXPECT_EQ(seconds, static_cast<long long>(c.moment - kNow));
        }
    }
}

TEST(ServiceDate, SummerTimeFollowsTodaysRuleNotTheDatesOwn) {
    // Without the zone file the C library would treat the name as UTC, and noon would then come
    // out as 12:00 UTC instead of the expected 11:00.
    if (!std::ifstream("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no zone data";
    // Now is in winter (UTC+1); a July noon is then read as 11:00 UTC, not 10:00.
    FixedClock clock(1705320000 /* 2024-01-15 12:00 UTC */, "Europe/Berlin");
    std::time_t t = 0;
    // A failed conversion ends the test here, as comparing the untouched t below would say
    // nothing.
    ASSERT_TRUE(ServiceDate::toTime("2024-07-01 12:00:00", t));
    // Berlin's own July offset of two hours would give 10:00 UTC. The offset in force at the fixed
    // now, one hour, is applied instead, so the result lies 3600 seconds later.
    EXPECT_EQ(t, 1719828000 /* 2024-07-01 10:00 UTC */ + 3600);
}

// The sign of the limit selects one of three windows, and the day distance handed back is (date -
// now) / 86400 with its fraction kept. The edges differ: seven days ahead is outside a limit of 7,
// while thirty days back is inside a limit of -30. Now itself belongs to limit 0 alone.
TEST(VideoItem, CheckDateDiffLimits) {
    FixedClock clock(kNow);
    struct Case {
        const char* date;
        int limit;
        bool expected;
        double days;  // NAN-free marker: -999 when the text is no date
    };
    const Case cases[] = {
        // limit > 0: strictly inside the next `limit` days
        {"2024-03-18 12:00:00", 7, true, 3.0},
        {"2024-03-22 11:59:59", 7, true, 7.0 - 1.0 / 86400},
        {"2024-03-22 12:00:00", 7, false, 7.0},
        {"2024-03-15 12:00:00", 7, false, 0.0},
        {"2024-03-14 12:00:00", 7, false, -1.0},
        // limit 0: now or past
        {"2024-03-15 12:00:00", 0, true, 0.0},
        {"2024-03-14 12:00:00", 0, true, -1.0},
        {"2024-03-15 12:00:01", 0, false, 1.0 / 86400},
        {"2024-03-15", 0, false, (11 * 3600 + 59 * 60 + 59) / 86400.0},  // today is not over
        // limit < 0: within the last `-limit` days, now excluded
        {"2024-03-05 12:00:00", -30, true, -10.0},
        {"2024-02-14 12:00:00", -30, true, -30.0},
        {"2024-02-14 11:59:59", -30, false, -30.0 - 1.0 / 86400},
        {"2024-03-15 12:00:00", -30, false, 0.0},
        {"2024-03-16 12:00:00", -30, false, 1.0},
        // no date: false, days untouched
        {"", 0, false, -999},
        {"2024-03", -30, false, -999},
        {"not a date at all", 7, false, -999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " limit " + std::to_string(c.limit));
        // Seeded with the marker the no-date rows expect, which shows that a refused text leaves
        // the caller's value alone.
        double days = -999;
        EXPECT_EQ(VideoItem::checkDateDiff(c.date, c.limit, &days), c.expected);
        // The tolerance is far below one second, which is about 1.16e-5 days, so the rows one
        // second either side of a limit stay distinguishable.
        EXPECT_NEAR(days, c.days, 1e-9);
        // The distance pointer may be left out, and the answer must not depend on it.
        EXPECT_EQ(VideoItem::checkDateDiff(c.date, c.limit), c.expected);
    }
}

// DateDiff stores whole seconds from now to one of three dates. The update flag is considered
// before the on-shelf flag, and buildtime is used when both are off. From 13 February to 15 March
// 2024 is 16 + 15 = 31 days because of the leap day.
TEST(VideoItem, DateDiffPicksItsDate) {
    FixedClock clock(kNow);
    struct Case {
        bool byUpdate, byOnShelf;
        int expected;
    };
    const Case cases[] = {
        {true, false, -3600},      // updatetime
        {true, true, -3600},       // updatetime wins
        {false, true, 2 * 86400},  // onshelftime
        {false, false, -86400 * 31},  // buildtime
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.byUpdate) + std::to_string(c.byOnShelf));
        VideoItem v;
        // All three dates are set and lie at different distances, so reading the wrong one cannot
        // give the expected number.
        v.updatetime = "2024-03-15 11:00:00";
        v.onshelftime = "2024-03-17 12:00:00";
        v.buildtime = "2024-02-13 12:00:00";
        v.DateDiff(c.byUpdate, c.byOnShelf);
        EXPECT_EQ(v.dateDiff, c.expected);
    }
}

// Two rules protect the int field: a text that is no date leaves the former value standing, and a
// distance too large for an int is pinned to the nearer limit instead of wrapping.
TEST(VideoItem, DateDiffKeepsItsValueForNoDateAndPinsFarDates) {
    FixedClock clock(kNow);
    VideoItem v;
    v.dateDiff = 42;
    // Three ways to be no date: empty, too short, and long enough but with month and day out of
    // range.
    for (const char* bad : {"", "2024", "2024-99-99 00:00:00"}) {
        v.buildtime = bad;
        v.DateDiff(false, false);
        EXPECT_EQ(v.dateDiff, 42) << bad;
    }
    // An int of seconds reaches about 68 years, and this date is nearly eight thousand years
    // ahead.
    v.buildtime = "9999-12-31 23:59:59";
    v.DateDiff(false, false);
    EXPECT_EQ(v.dateDiff, INT_MAX);
    // About two thousand years back, so the distance is pinned at the negative end.
    v.buildtime = "0001-01-01 00:00:00";
    v.DateDiff(false, false);
    EXPECT_EQ(v.dateDiff, INT_MIN);
}

// The rows fix which type wins when several fit. Being off the shelf (8) beats free (4), and free
// beats leaving (7) and coming (1). Leaving and gone both beat new (2), and regular (3) is what
// remains.
TEST(VideoItem, PeriodTypes) {
    FixedClock clock(kNow);
    struct Case {
        const char* what;
        bool free;
        const char* onshelf;
        const char* offshelf;
        int expected;
    };
    // An empty on-shelf text counts as coming, but a malformed one ends as regular. "2024-03-15"
    // is still coming at noon because a bare date means 23:59:59. An item shelved exactly now is
    // neither coming nor new, since a distance of zero lies outside both windows. An off date that
    // cannot be read acts like none.
    const Case cases[] = {
        {"free", true, "2024-01-01 00:00:00", "2025-01-01 00:00:00", 4},
        {"free, left yesterday", true, "2024-01-01 00:00:00", "2024-03-14 12:00:00", 8},
        {"free, no off date", true, "2024-01-01 00:00:00", "", 4},
        {"free, leaving soon stays free", true, "2024-01-01 00:00:00", "2024-03-17 00:00:00", 4},
        {"free, not yet on shelf", true, "2024-04-01 00:00:00", "", 4},
        {"no on-shelf date", false, "", "2025-01-01 00:00:00", 1},
        {"coming soon", false, "2024-03-16 00:00:00", "2025-01-01 00:00:00", 1},
        {"coming later today", false, "2024-03-15", "2025-01-01 00:00:00", 1},
        {"new", false, "2024-03-05 12:00:00", "2025-01-01 00:00:00", 2},
        {"new and leaving: leaving wins", false, "2024-03-05 12:00:00", "2024-03-18 12:00:00", 7},
        {"new and gone: gone wins", false, "2024-03-05 12:00:00", "2024-03-15 11:00:00", 8},
        {"regular", false, "2023-01-01 00:00:00", "2025-01-01 00:00:00", 3},
        {"regular, no off date", false, "2023-01-01 00:00:00", "", 3},
        {"regular, off date malformed", false, "2023-01-01 00:00:00", "2024-3-1", 3},
        {"regular, off date garbage", false, "2023-01-01 00:00:00", "yesterday!", 3},
        {"leaving", false, "2023-01-01 00:00:00", "2024-03-20 00:00:00", 7},
        {"off the shelf", false, "2023-01-01 00:00:00", "2024-03-01 00:00:00", 8},
        {"on-shelf malformed", false, "soon", "2025-01-01 00:00:00", 3},
        {"on shelf this very second", false, "2024-03-15 12:00:00", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value answer(Json::objectValue);
        answer["freecontent"] = c.free;
        answer["onshelftime"] = c.onshelf;
        answer["offshelftime"] = c.offshelf;
        VideoItem v;
        // setData both copies the fields and derives periodType from them, so the clock has to be
        // fixed before this call.
        v.setData(answer);
        EXPECT_EQ(v.periodType, c.expected);
    }
}

// A quoted "true" is text, not a boolean, so the flag ends up false. The item then falls through
// to regular, being long on the shelf with no off date; had the text been accepted, the type would
// be the free one.
TEST(VideoItem, FreeFlagMustBeABoolean) {
    FixedClock clock(kNow);
    VideoItem v;
    v.setData(json(R"({"freecontent":"true","onshelftime":"2023-01-01 00:00:00"})"));
    EXPECT_FALSE(v.freecontent);
    EXPECT_EQ(v.periodType, VideoItem::kPeriodRegular);
}
