#include "Classes/data/VideoItem.h"

#include <climits>

#include "Classes/data/JsonUtil.h"
#include "Classes/data/ServiceDate.h"

void VideoItem::clear() { VideoItem::operator=(VideoItem()); }

void VideoItem::setData(int position, const Json::Value& json) {
    static constexpr std::string_view kNames[] = {
        "averageRank", "buildtime",   "classification", "freecontent", "language",   "offshelftime",
        "onshelftime", "ordernum",    "originalname",   "playrecord",  "publishdate", "publisher",
        "subtitle",    "updatetime",  "videocode",      "videoname"};
    static_assert(JsonUtil::ascending(kNames));
    enum : std::size_t { kAverageRank = 0, kFreeContent = 3, kOrderNum = 7 };
    std::string* const texts[] = {nullptr,       &buildtime,  &classification, nullptr,     &language,
                                  &offshelftime, &onshelftime, nullptr,        &originalname, &playrecord,
                                  &publishdate,  &publisher,  &subtitle,       &updatetime, &videocode,
                                  &videoname};
    static_assert(sizeof texts / sizeof texts[0] == sizeof kNames / sizeof kNames[0]);
    for (std::string* text : texts)
        if (text) text->clear();
    ordernum = 0;
    averageRank = 0.f;
    freecontent = false;
    JsonUtil::members(json, kNames, [&](std::size_t i, const Json::Value& v) {
        if (texts[i])
            JsonUtil::read(*texts[i], v);
        else if (i == kAverageRank)
            JsonUtil::read(averageRank, v);
        else if (i == kFreeContent)
            JsonUtil::read(freecontent, v);
        else if (i == kOrderNum)
            JsonUtil::read(ordernum, v);
    });
    if (ordernum == -1 && position != 0) ordernum = position;
    periodType = computePeriodType();

    description.setData(json);
    directors = VideoStaff::listFrom(json, "directors");
    actors = VideoStaff::listFrom(json, "actors");
    images = JsonUtil::list<Image>(json, "images");

    episodes.clear();
    if (const Json::Value* list = JsonUtil::array(json, "episodes")) {
        for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
            if (!(*list)[i].isObject()) continue;
            episodes.emplace_back();
            episodes.back().setData(static_cast<int>(i) + 1, (*list)[i]);
        }
    }

    tags = JsonUtil::list<VideoTag>(json, "tags");
    files = JsonUtil::list<VideoFile>(json, "files");
    categories = JsonUtil::list<VideoCategory>(json, "categories", JsonUtil::Elements::All);
    type.setData(json);
}

namespace {

// Days from now until `date`; false when `date` is not a date.
bool daysUntil(const std::string& date, double& days) {
    long long seconds = 0;
    if (!ServiceDate::secondsFromNow(date, seconds)) return false;
    days = static_cast<double>(seconds) / 86400.0;
    return true;
}

// The test of VideoItem::checkDateDiff on a number of days.
bool withinDays(double days, int limit) {
    if (limit > 0) return days > 0 && days < limit;
    if (limit == 0) return days <= 0;
    return days >= limit && days < 0;
}

}  // namespace

int VideoItem::computePeriodType() const {
    // Each date is read once: reading one goes through the time zone rules.
    double toOff = 0;
    const bool hasOff = daysUntil(offshelftime, toOff);
    if (freecontent) return hasOff && withinDays(toOff, 0) ? kPeriodOffShelf : kPeriodFree;
    if (onshelftime.empty()) return kPeriodComingSoon;

    double toShelf = 0;
    const bool hasShelf = daysUntil(onshelftime, toShelf);
    if (hasShelf && toShelf > 0) return kPeriodComingSoon;
    // Later rules win: a new video that is about to leave is shown as leaving.
    int type = kPeriodRegular;
    if (hasShelf && withinDays(toShelf, -30)) type = kPeriodNew;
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
    const std::string& date = byUpdate ? updatetime : byOnShelf ? onshelftime : buildtime;
    long long seconds = 0;
    if (!ServiceDate::secondsFromNow(date, seconds)) return;
    // Four-digit years reach further than an int of seconds; pin those at the ends.
    if (seconds > INT_MAX) seconds = INT_MAX;
    if (seconds < INT_MIN) seconds = INT_MIN;
    dateDiff = static_cast<int>(seconds);
}
