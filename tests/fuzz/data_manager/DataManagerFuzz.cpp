// Arbitrary bytes, parsed as a service answer, handed to every result handler of the data
// manager (in every state that matters and under the tags that reach the deeper paths) and
// to every record's setData. Nothing may throw, crash, overflow or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/data/Category.h"
#include "Classes/data/ChannelItemClicked.h"
#include "Classes/data/CredentialStore.h"
#include "Classes/data/DataCategoryList.h"
#include "Classes/data/DataChannelList.h"
#include "Classes/data/DataManager.h"
#include "Classes/data/DataNowPlaying.h"
#include "Classes/data/Description.h"
#include "Classes/data/EpgList.h"
#include "Classes/data/Image.h"
#include "Classes/data/NowPlaying.h"
#include "Classes/data/ShelfItem.h"
#include "Classes/data/UserInfo.h"
#include "Classes/data/VideoFile.h"
#include "Classes/data/VideoItemClicked.h"
#include "Classes/data/VideoStaff.h"
#include "Classes/data/VideoType.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "fuzz/stores/FuzzSandbox.h"
#include "unit/data_manager/AllHandlers.h"

namespace {

using datatest::Handler;

// Tags that reach the shelf targets, a known category (with the month filter), a listed
// genre, a matching video and the "limit" group.
const char* const kTags[] = {"", "sh000001", "sh000003", "sh000011", "vc0001", "tp0001", "v000701", "limit"};

Json::Value parse(const char* text) {
    Json::Value root;
    FUtils::JSON::parseText(text, root);
    return root;
}

// A data manager holding the state the deeper paths look for.
void prepare(DataManager& dm) {
    dm.Initialize();
    dm.m_strTypeCode = "vc0001";
    static const Json::Value categories = parse(R"({"status": {"code": "00000"}, "rows": 2,)"
                                                R"( "results": [{"categorycode": "vc0001"}, {"categorycode": "vc0002"}]})");
    static const Json::Value shelves = parse(R"({"status": {"code": "00000"}, "rows": 2,)"
                                             R"( "results": [{"shelfcode": "sh000010"}, {"shelfcode": "sh000011"}]})");
    static const Json::Value properties = parse(R"({"vexo2": [{"movie": [{"code": "tp0001", "name": "動作"}]}]})");
    dm.onListVideoCategoryDone(API_STATE_SUCCESS, categories, "");
    dm.onListShelfByCategoryDone(API_STATE_SUCCESS, shelves, "");
    dm.onGetMovieSettingDone(API_STATE_SUCCESS, properties, "");
}

void allHandlers(DataManager& dm, const Json::Value& answer) {
    for (Handler handler : datatest::allHandlers()) {
        for (const char* tag : kTags) (dm.*handler)(API_STATE_SUCCESS, answer, tag);
        (dm.*handler)(API_STATE_HTTP_FAIL, answer, "");
    }
}

void allRecords(const Json::Value& v) {
    Image image;
    image.setData(v);
    Description description;
    description.setData(v);
    VideoTag tag;
    tag.setData(v);
    VideoType type;
    type.setData(v);
    VideoCategory videoCategory;
    videoCategory.setData(v);
    Category category;
    category.setData(v);
    VideoStaff::listFrom(v, "actors");
    VideoFile file;
    file.setData(v);
    VideoEpisode episode;
    episode.setData(3, v);
    VideoItemClicked video;
    video.setData(7, v);
    ShelfItem shelf;
    shelf.setData(v);
    ChannelItemClicked channel;
    channel.setData(v);
    DataChannelList entry;
    entry.setData(v);
    DataCategoryList shelfCategory;
    shelfCategory.setData(v);
    DataNowPlaying details;
    details.setData(v);
    NowPlaying now;
    now.setData(v);
    EpgShow show;
    show.setData(v);
    EpgList guide;
    guide.setData(v);
    UserInfo user;
    user.setData(v);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "UTC", 1);
    FClock::setFixedNow(1710504000);
    // The news-image handler logs whole answers.
    stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
    // A key, so that sealed values are really opened, in a folder of this run's own so
    // that two runs at once never share one.
    static fuzzsupport::Sandbox sandbox;
    std::string sealed;
    CredentialStore::seal("fuzz", sealed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CredentialStore::open(text);

    Json::Value answer;
    if (!FUtils::JSON::parseText(text, answer)) return 0;

    DataManager dm;
    prepare(dm);
    allHandlers(dm, answer);
    // The answer as the properties file, which decides the genres.
    dm.onGetMovieSettingDone(API_STATE_SUCCESS, answer, "");
    for (const char* tag : kTags) dm.onListVideoByTypeDone(API_STATE_SUCCESS, answer, tag);

    allRecords(answer);
    if (answer.isArray() || answer.isObject())
        for (const Json::Value& child : answer) allRecords(child);
    static const std::string kResults = "results";
    if (const Json::Value* results =
            answer.isObject() ? answer.find(kResults.data(), kResults.data() + kResults.size()) : nullptr)
        for (const Json::Value& child : *results) allRecords(child);
    return 0;
}
