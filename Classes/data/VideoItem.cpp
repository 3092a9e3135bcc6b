/*
 * Turns one catalogue record into a VideoItem and works out its availability. Both setData and
 * refill read the record through readFields and then call updatePeriod; refillFields stops before
 * that step, so it needs no clock, and its caller must run updatePeriod later. The dates and the
 * free flag that readFields stores are what computePeriodType judges. All date tests here measure
 * from now, so a stored period can go stale.
 */
#include "Classes/data/VideoItem.h"

#include <climits>
#include <string_view>
#include <type_traits>

#include "Classes/data/JsonUtil.h"
#include "Classes/data/ServiceDate.h"

void VideoItem::clear() { VideoItem::operator=(VideoItem()); }

// Leaves dateDiff as it was, where refill sets it to 0.
void VideoItem::setData(int position, const Json::Value& json) {
    readFields(position, json);
    updatePeriod();
}

void VideoItem::refill(int position, const Json::Value& json) {
    refillFields(position, json);
    updatePeriod();
}

void VideoItem::refillFields(int position, const Json::Value& json) {
    // Everything else is rewritten by readFields.
    dateDiff = 0;
    readFields(position, json);
}

void VideoItem::readFields(int position, const Json::Value& json) {
    // Every member is found in one walk over the object.
    static constexpr std::string_view kNames[] = {
        "actors",      "averageRank",  "buildtime",  "categories",  "classification", "despList",   "directors",
        "episodes",    "files",        "freecontent", "images",     "language",       "offshelftime", "onshelftime",
        "ordernum",    "originalname", "playrecord", "publishdate", "publisher",      "subtitle",   "tags",
        "types",       "updatetime",   "videocode",  "videoname"};
    static_assert(JsonUtil::ascending(kNames));
    // Each enumerator is the index of its name in kNames: kActors is 0, kVideoName 24. The
    // assertions check the sort order and the count, not the pairing, so a new name needs its
    // enumerator at the same place.
    enum Member : std::size_t {
        kActors, kAverageRank, kBuildTime, kCategories, kClassification, kDespList, kDirectors,
        kEpisodes, kFiles, kFreeContent, kImages, kLanguage, kOffShelfTime, kOnShelfTime,
        kOrderNum, kOriginalName, kPlayRecord, kPublishDate, kPublisher, kSubtitle, kTags,
        kTypes, kUpdateTime, kVideoCode, kVideoName, kMemberCount
    };
    static_assert(kMemberCount == sizeof kNames / sizeof kNames[0]);
    const Json::Value* found[kMemberCount];
    JsonUtil::find(json, kNames, found);
    // A missing member is reset to its type's default, so a reused record keeps nothing of the
    // video it held before.
    const auto read = [&found](auto& out, Member m) {
        if (found[m])
            JsonUtil::read(out, *found[m]);
        else
            out = std::remove_reference_t<decltype(out)>();
    };
    const auto array = [&found](Member m) { return found[m] && found[m]->isArray() ? found[m] : nullptr; };

    read(buildtime, kBuildTime);
    read(classification, kClassification);
    read(language, kLanguage);
    read(offshelftime, kOffShelfTime);
    read(onshelftime, kOnShelfTime);
    read(originalname, kOriginalName);
    read(playrecord, kPlayRecord);
    read(publishdate, kPublishDate);
    read(publisher, kPublisher);
    read(subtitle, kSubtitle);
    read(updatetime, kUpdateTime);
    read(videocode, kVideoCode);
    read(videoname, kVideoName);
    read(ordernum, kOrderNum);
    read(averageRank, kAverageRank);
    read(freecontent, kFreeContent);
    // A missing "ordernum" was read as 0 and stays 0; only an explicit -1 takes the position, so
    // -1 at position 5 becomes 5.
    if (ordernum == -1 && position != 0) ordernum = position;

    description.setFromList(array(kDespList));
    VideoStaff::fill(directors, array(kDirectors));
    VideoStaff::fill(actors, array(kActors));
    JsonUtil::fill(images, array(kImages));

    episodes.clear();
    if (const Json::Value* list = array(kEpisodes)) {
        int place = 0;  // 1-based, non-objects included
        for (const Json::Value& e : *list) {
            ++place;
            // An object, a null and another object give two episodes, with orders 1 and 3.
            if (!e.isObject()) continue;
            episodes.emplace_back();
            episodes.back().setData(place, e);
        }
    }

    JsonUtil::fill(tags, array(kTags));
    JsonUtil::fill(files, array(kFiles));
    JsonUtil::fill(categories, array(kCategories), JsonUtil::Elements::All);
    type.setFromList(array(kTypes));
}

namespace {

// Days from now until `date`; false when `date` is not a date.
bool daysUntil(const std::string& date, double& days) {
    long long seconds = 0;
    if (!ServiceDate::secondsFromNow(date, seconds)) return false;
    // The fraction is kept: 43200 seconds ahead is 0.5 days, so a date later today still counts as
    // ahead.
    days = static_cast<double>(seconds) / 86400.0;
    return true;
}

// The test of VideoItem::checkDateDiff on a number of days.
bool withinDays(double days, int limit) {
    // Limit 7 accepts 0.5 but neither 0 nor 7; limit -30 accepts -30 but not 0.
    if (limit > 0) return days > 0 && days < limit;
    if (limit == 0) return days <= 0;
    return days >= limit && days < 0;
}

}  // namespace

int VideoItem::computePeriodType() const {
    // Each date is read once: reading one goes through the time zone rules.
    double toOff = 0;
    const bool hasOff = daysUntil(offshelftime, toOff);
    // A free video ignores its on-shelf date, and stays free when its off-shelf date cannot be
    // read.
    if (freecontent) return hasOff && withinDays(toOff, 0) ? kPeriodOffShelf : kPeriodFree;
    if (onshelftime.empty()) return kPeriodComingSoon;

    double toShelf = 0;
    const bool hasShelf = daysUntil(onshelftime, toShelf);
    // This comes before the off-shelf tests, so a start still ahead wins over them. A non-empty
    // date that cannot be read passes as already on the shelf, but never as new.
    if (hasShelf && toShelf > 0) return kPeriodComingSoon;
    // Later rules win: a new video that is about to leave is shown as leaving.
    int type = kPeriodRegular;
    if (hasShelf && withinDays(toShelf, -30)) type = kPeriodNew;
    // On the shelf for 10 days with 3 left, a video is first new, then leaving.
    if (hasOff && withinDays(toOff, 7)) type = kPeriodLeaving;
    if (hasOff && withinDays(toOff, 0)) type = kPeriodOffShelf;
    return type;
}

std::string VideoItem::getPosterImgCode() const { return Image::codeOfType(images, "01"); }

VideoFile VideoItem::getVideoFile(const std::string& filetype) const {
    for (const VideoFile& file : files)
        if (file.filetype == filetype) return file;
    return VideoFile();
}

bool VideoItem::checkDateDiff(const std::string& date, int limit, double* outDays) {
    double days = 0;
    if (!daysUntil(date, days)) return false;
    if (outDays) *outDays = days;
    return withinDays(days, limit);
}

void VideoItem::DateDiff(bool byUpdate, bool byOnShelf) {
    // The flags alone choose the date: an unreadable updatetime does not fall back to onshelftime.
    const std::string& date = byUpdate ? updatetime : byOnShelf ? onshelftime : buildtime;
    long long seconds = 0;
    if (!ServiceDate::secondsFromNow(date, seconds)) return;
    // Four-digit years reach further than an int of seconds; pin those at the ends.
    if (seconds > INT_MAX) seconds = INT_MAX;
    if (seconds < INT_MIN) seconds = INT_MIN;
    // Without the limits above, a date 100 years ahead, about 3.16 billion seconds, would not fit
    // a 32-bit int.
    dateDiff = static_cast<int>(seconds);
}
