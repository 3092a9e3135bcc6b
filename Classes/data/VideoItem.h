#pragma once
// One video of the catalogue, a favourite or a play record.

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/data/Description.h"
#include "Classes/data/Image.h"
#include "Classes/data/VideoCategory.h"
#include "Classes/data/VideoEpisode.h"
#include "Classes/data/VideoFile.h"
#include "Classes/data/VideoStaff.h"
#include "Classes/data/VideoTag.h"
#include "Classes/data/VideoType.h"

class VideoItem {
public:
    // Availability of a video, from its shelf dates and free flag.
    enum PeriodType {
        kPeriodNone = 0,
        kPeriodComingSoon = 1,  // not yet on the shelf
        kPeriodNew = 2,         // on the shelf for at most 30 days
        kPeriodRegular = 3,
        kPeriodFree = 4,
        kPeriodLeaving = 7,     // leaves the shelf within 7 days
        kPeriodOffShelf = 8,
    };

    VideoItem() = default;
    virtual ~VideoItem() = default;
    // Lists of videos are sorted and reordered; moving must stay cheap.
    VideoItem(const VideoItem&) = default;
    VideoItem(VideoItem&&) = default;
    VideoItem& operator=(const VideoItem&) = default;
    VideoItem& operator=(VideoItem&&) = default;

    virtual void clear();
    void setData(const Json::Value& json) { setData(0, json); }
    // A list position other than 0 stands in for an "ordernum" of -1.
    void setData(int position, const Json::Value& json);
    // Becomes what setData makes of a new record (dateDiff 0 too), reusing the room its
    // strings and lists already have: a long list is refilled without new allocations.
    void refill(int position, const Json::Value& json);
    // The same but for the period, which is measured against the clock: this reads the
    // record alone, so it may run off the main thread. updatePeriod completes it.
    void refillFields(int position, const Json::Value& json);
    // periodType from the shelf dates, the free flag and FClock's now.
    void updatePeriod() { periodType = computePeriodType(); }

    // `imagecode` of the first image of type "01", or "".
    std::string getPosterImgCode() const;
    // A copy of the first file of that `filetype`, or an empty file.
    VideoFile getVideoFile(const std::string& filetype) const;

    // Whether `date` lies within `limit` days of now: for `limit` > 0, 0 < days < limit;
    // for 0, days <= 0 (now or past); for `limit` < 0, limit <= days < 0. False when
    // `date` is not a date; otherwise the real number of days is stored to `outDays`.
    static bool checkDateDiff(const std::string& date, int limit, double* outDays = nullptr);
    // Sets `dateDiff` to the seconds from now until `updatetime` (byUpdate), else
    // `onshelftime` (byOnShelf), else `buildtime`. Left as it is when that is not a date.
    void DateDiff(bool byUpdate, bool byOnShelf);

    int ordernum = 0;
    int dateDiff = 0;  // the key of ListVideo::bubbleSortByDate
    std::string videocode;
    std::string videoname;
    std::string subtitle;
    std::string originalname;
    std::string language;
    std::string publishdate;
    std::string onshelftime;
    std::string offshelftime;
    std::string buildtime;
    std::string updatetime;
    std::string playrecord;  // play position, hh:mm:ss
    std::string publisher;
    Description description;
    std::vector<VideoStaff> directors;
    std::vector<VideoStaff> actors;
    std::string classification;  // rating: G, PG, PG-13, R, NC-17
    std::vector<Image> images;
    std::vector<VideoEpisode> episodes;
    std::vector<VideoTag> tags;
    std::vector<VideoFile> files;
    std::vector<VideoCategory> categories;
    VideoType type;
    int periodType = kPeriodNone;
    float averageRank = 0.f;
    bool freecontent = false;

private:
    // Every member setData reads from `json`: all but the period and dateDiff.
    void readFields(int position, const Json::Value& json);
    int computePeriodType() const;
};
