/*
 * Flattens whole records into single strings and parses JSON literals, so that a test can compare
 * a record in one assertion, and pins the time and zone that date code reads. The item text embeds
 * the episode text, so a change to the episode layout shows in both. The clock guard works on
 * process-wide state, the TZ variable and FClock's fixed now, so a test keeps it in scope around
 * the code it measures.
 */
#pragma once
// Helpers shared by the record tests: JSON literals, whole records as text and a fixed
// clock in a fixed zone.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "Classes/data/VideoEpisode.h"
#include "Classes/data/VideoItem.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"

namespace records_test {

// 2024-03-15 12:00:00 UTC, a Friday.
constexpr std::time_t kNow = 1710504000;
constexpr std::time_t kDay = 86400;

// A bad literal marks the test as failed but does not stop it, because gtest's ASSERT macros
// cannot be used in a function that returns a value.
inline Json::Value json(const std::string& text) {
    Json::Value root;
    std::string error;
    const bool ok = FUtils::JSON::parseText(text, root, &error);
    EXPECT_TRUE(ok) << "fixture is not JSON: " << error << "\n" << text;
    return root;
}

// Every member of a record as one text, so that whole records can be compared.
inline std::string everything(const VideoEpisode& e) {
    std::string out = e.episodecode + "|" + e.episodename + "|" + std::to_string(e.order) + "|" + e.intro + "|" +
                      e.groupname + "|" + std::to_string(e.videocount) + "|" + e.category.categorycode + "|" +
                      e.category.categoryname;
    // The prefixes keep the lists apart, and elements go in list order, so a reordered list counts
    // as a difference.
    for (const Image& i : e.images) out += "|i:" + i.imagecode + "," + i.imagename + "," + i.imagetype;
    for (const VideoTag& t : e.tags) out += "|t:" + t.tagcode + "," + t.tagname;
    return out;
}

inline std::string everything(const VideoItem& v) {
    std::string out = std::to_string(v.ordernum) + "|" + std::to_string(v.dateDiff) + "|" +
                      std::to_string(v.periodType) + "|" + std::to_string(v.averageRank) + "|" +
                      std::to_string(v.freecontent);
    // A string member added to the item must be added here too, or comparisons will not notice it.
    for (const std::string* text :
         {&v.videocode, &v.videoname, &v.subtitle, &v.originalname, &v.language, &v.publishdate, &v.onshelftime,
          &v.offshelftime, &v.buildtime, &v.updatetime, &v.playrecord, &v.publisher, &v.classification,
          &v.description.shortIntro, &v.description.longIntro, &v.type.typecode, &v.type.typename_})
        out += "|" + *text;
    for (const VideoStaff& s : v.directors) out += "|d:" + std::to_string(s.order) + s.name;
    for (const VideoStaff& s : v.actors) out += "|a:" + std::to_string(s.order) + s.name;
    for (const Image& i : v.images) out += "|i:" + i.imagecode + "," + i.imagename + "," + i.imagetype;
    for (const VideoEpisode& e : v.episodes) out += "|e:" + everything(e);
    for (const VideoTag& t : v.tags) out += "|t:" + t.tagcode + "," + t.tagname;
    for (const VideoFile& f : v.files)
        out += "|f:" + f.filekey + "," + f.filename + "," + f.filetype + "," + std::to_string(f.filesize) + "," +
               std::to_string(f.filelength) + "," + f.videocode;
    for (const VideoCategory& c : v.categories) out += "|c:" + c.categorycode + "," + c.categoryname;
    return out;
}

// Fixes FClock's now and the local time zone for the life of the object.
class FixedClock {
public:
    explicit FixedClock(std::time_t now, const char* zone = "UTC") {
        // Copied before setenv, which may invalidate the pointer from getenv. An empty optional
        // means TZ was unset, which differs from set but empty.
        if (const char* tz = std::getenv("TZ")) m_oldZone = tz;
        setenv("TZ", zone, 1);
        tzset();
        FClock::setFixedNow(now);
    }
    ~FixedClock() {
        // The previous fixed now is not restored, so a nested guard would end the outer one's time
        // as well.
        FClock::setFixedNow(0);
        if (m_oldZone)
            setenv("TZ", m_oldZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::optional<std::string> m_oldZone;
};

}  // namespace records_test
