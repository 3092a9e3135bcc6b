// Arbitrary bytes read as a service answer into every record, and the records' own
// computations run on what came out. Nothing may throw, crash or read out of bounds.

#include <json/reader.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ChannelItemClicked.h"
#include "Classes/data/DataCategoryList.h"
#include "Classes/data/DataChannelList.h"
#include "Classes/data/DataNowPlaying.h"
#include "Classes/data/EpgList.h"
#include "Classes/data/ListVideo.h"
#include "Classes/data/ListVideoEpisode.h"
#include "Classes/data/MyVideoFavorite.h"
#include "Classes/data/NowPlaying.h"
#include "Classes/data/ServiceDate.h"
#include "Classes/data/ShelfItem.h"
#include "Classes/data/UserInfo.h"
#include "Classes/data/VideoItemClicked.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"

namespace {

// Puts one JSON value through the record types below. Videos, episodes and guide entries gather in
// the caller's lists, so later values meet lists that are already filled; the other records are
// local and go when the call ends.
void readAll(const Json::Value& v, ListVideo& videos, ListVideoEpisode& episodes, EpgList& guide) {
    VideoItemClicked video;
    // The index is the list's size before this video goes in, so an empty list gives 0; the
    // episode below counts from 1.
    video.setData(static_cast<int>(videos.items.size()), v);
    video.DateDiff(true, false);
    video.DateDiff(false, true);
    video.DateDiff(false, false);
    video.getPosterImgCode();
    video.getVideoFile("01");
    for (int limit : {-30, 0, 7}) VideoItem::checkDateDiff(video.onshelftime, limit);
    videos.setItem(video);

    VideoEpisode episode;
    episode.setData(static_cast<int>(episodes.items.size()) + 1, v);
    episode.getPosterImgCode();
    episodes.setItem(episode);

    ChannelItemClicked channel;
    channel.setData(v);
    ShelfItem shelf;
    shelf.setData(v);
    shelf.getVodImageCode(true);
    shelf.getVodImageCode(false);
    DataChannelList entry;
    entry.setData(v);
    DataCategoryList category;
    category.setData(v);
    DataNowPlaying details;
    details.setData(v);
    NowPlaying now;
    now.setData(v);
    UserInfo user;
    user.setData(v);

    EpgList day;
    day.setData(v);
    // The shows also go into the shared guide, where the same date can arrive from several values.
    for (const auto& [date, shows] : day.epgs) {
        day.getNowPlayIndex(date);
        guide.addEpgItem(date, shows);
    }
    EpgShow show;
    show.setData(v);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed clock keeps results that depend on the current time the same when a saved input is
    // replayed.
    FClock::setFixedNow(1710504000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    const std::string text(begin, size);
    std::time_t moment = 0;
    // Runs before the JSON check, so bytes that are not JSON still exercise the date reader.
    ServiceDate::toTime(text, moment);

    // The app's own reader, which turns nesting too deep into an error.
    Json::Value root;
    if (!FUtils::JSON::parseText(std::string(begin, size), root)) return 0;

    ListVideo videos;
    ListVideoEpisode episodes;
    EpgList guide;
    readAll(root, videos, episodes, guide);
    // An object such as {"a":{},"b":1} gives three readAll calls: the root, {} and 1. Deeper
    // values are not passed on their own.
    if (root.isArray() || root.isObject())
        for (const Json::Value& child : root) readAll(child, videos, episodes, guide);

    videos.bubbleSort();
    videos.bubbleSortDes();
    videos.bubbleSortByDate();
    // A scalar root means a single setItem call, so index 1 can lie past the end.
    videos.getItem(1);
    MyVideoFavorite favorite;
    favorite.video = videos;
    favorite.remove(videos.getItem(0).videocode);
    for (const auto& entry : guide.epgs) guide.getNowPlayIndex(entry.first);
    guide.getEpgItem(text);
    return 0;
}
