// Records read ahead: a parser's reader runs on the answer worker after the parse, and the
// data manager then files what it read, on the main thread, exactly as if it had read the
// answer itself.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Classes/data/DataBaseManager.h"
#include "Classes/data/JsonUtil.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/ApiParser.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "unit/data_records/RecordTestSupport.h"
#include "unit/net_calls/ServerFixture.h"

using namespace calltest;

namespace {

class ReadAhead : public ServerFixture {};

// A page with what filing must get right: a rich record, a list position standing in
// for "ordernum", a free video, one off the shelf, one leaving, keys out of order, an
// entry that is no object and "rows" past the end of "results".
const char kShelf[] = R"({"status": {"code": "00000"}, "start": 1, "rows": 7, "results": [
  {"ordernum": 3, "videocode": "v-rich", "videoname": "海角七號", "onshelftime": "2023-11-01 08:00:00",
   "offshelftime": "2025-01-01 00:00:00", "averageRank": 4.5, "classification": "PG-13",
   "despList": [{"title": "短簡介", "desp": "short"}, {"title": "長簡介", "desp": "long"}],
   "directors": ["魏德聖"], "actors": ["a", "b"],
   "images": [{"imagecode": "p", "imagetype": "01", "imagename": "p.jpg"}],
   "episodes": [{"episodecode": "e1"}], "tags": [{"tagcode": "t1", "tagname": "愛情"}],
   "files": [{"filekey": "k", "filetype": "01", "filesize": 7, "filelength": 90, "videocode": "v-rich"}],
   "categories": [{"categorycode": "c01", "categoryname": "電影"}], "types": [{"typecode": "drama"}]},
  {"ordernum": -1, "videocode": "v-free", "freecontent": true},
  {"ordernum": 1, "videocode": "v-off", "onshelftime": "2023-01-01 00:00:00", "offshelftime": "2023-11-01 00:00:00"},
  {"ordernum": 2, "videocode": "v-leaving", "onshelftime": "2023-01-01 00:00:00",
   "offshelftime": "2023-11-17 00:00:00"},
  "not a video"]})";

std::vector<std::string> filed(const ListVideo& list) {
    std::vector<std::string> out{std::to_string(list.total)};
    for (const VideoItem& v : list.items) out.push_back(records_test::everything(v));
    return out;
}

TEST_F(ReadAhead, AShelfPageReadOnTheWorkerIsFiledAsTheHandlerFilesIt) {
    const Json::Value answer = records_test::json(kShelf);
    ASSERT_EQ(data->onListVideoByShelfDone(API_STATE_SUCCESS, answer, "sh000001"), API_STATE_SUCCESS);
    const std::vector<std::string> expected = filed(data->m_listShelfVideo);
    ASSERT_EQ(expected.size(), 7u) << "the off-shelf video is dropped, the phantom rows kept";

    // Over a list that holds other videos, from the network and then from the cache.
    const Json::Value other = records_test::json(
        R"({"status": {"code": "00000"}, "start": 1, "rows": 2, "results": [{"videocode": "x"}, {"videocode": "y"}]})");
    server.answer("/content/shelf/listVideo", kShelf);
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "network" : "cache");
        data->onListVideoByShelfDone(API_STATE_SUCCESS, other, "sh000001");
        ZADUDAV::Shelf::doListVideoByShelf(false, guard(), callback(), "AT", "mobile", "sh000001", 1, 1000);
        ASSERT_TRUE(runUntilDelivered(round));
        EXPECT_EQ(deliveries()[round - 1].state, API_STATE_SUCCESS);
        EXPECT_EQ(deliveries()[round - 1].result, answer);
        EXPECT_EQ(filed(data->m_listShelfVideo), expected);
    }
    EXPECT_EQ(server.count(), 1u);
}

// Records that note the thread that read them.
struct Noted {
    void read(const Json::Value& json) {
        readOn = std::this_thread::get_id();
        JsonUtil::parse(code, "code", json);
    }
    std::thread::id readOn;
    std::string code;
};

class NotingManager : public DataBaseManager {
public:
    API_STATE_TOKEN_DEF file(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&, Noted& noted) {
        filings.push_back(noted);
        return state;
    }
    API_STATE_TOKEN_DEF onDone(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&) { return state; }
    std::vector<Noted> filings;
};

ApiParser notingParser() { return ApiParser::readingAhead(&Noted::read, &NotingManager::file); }

TEST_F(ReadAhead, TheReaderRunsOffTheMainThreadForNetworkAndCachedAnswers) {
    NotingManager manager;
    DataBaseManager::s_DataBaseManager = &manager;
    server.answer("/content/noted", R"({"code": "n1"})");
    for (std::size_t round = 1; round <= 2; ++round) {
        ApiBaseTaskHelper::PrepareTask(false, 30, "noted-key", server.url("/content/noted"), "tag", "", nullptr, true,
                                       ApiBaseTaskHelper::kCacheFolder, guard(), callback(), notingParser());
        ASSERT_TRUE(runUntilDelivered(round));
        ASSERT_EQ(manager.filings.size(), round);
        EXPECT_NE(manager.filings.back().readOn, std::this_thread::get_id());
        EXPECT_EQ(manager.filings.back().code, "n1");
        EXPECT_EQ(deliveries().back().result["code"], "n1");
    }
    EXPECT_EQ(server.count(), 1u) << "the second answer came from the cache";
}

TEST(ReadAheadParser, WithoutRecordsOfItsOwnKindTheParserReadsThemOnTheSpot) {
    NotingManager manager;
    const ApiParser parser = notingParser();
    ASSERT_TRUE(parser.aheadReader());
    const Json::Value answer = records_test::json(R"({"code": "n2"})");

    ApiReadAheadOf<int> otherKind;
    ApiReadAheadOf<Noted> own;
    own.records.code = "read ahead";
    for (ApiReadAhead* ahead : {static_cast<ApiReadAhead*>(nullptr), static_cast<ApiReadAhead*>(&otherKind),
                                static_cast<ApiReadAhead*>(&own)}) {
        API_STATE_TOKEN_DEF state = API_STATE_SUCCESS;
        EXPECT_TRUE(parser.invoke(&manager, state, answer, "", ahead));
    }
    ASSERT_EQ(manager.filings.size(), 3u);
    EXPECT_EQ(manager.filings[0].code, "n2");
    EXPECT_EQ(manager.filings[0].readOn, std::this_thread::get_id());
    EXPECT_EQ(manager.filings[1].code, "n2");
    EXPECT_EQ(manager.filings[2].code, "read ahead");

    // A plain parser reads nothing ahead.
    EXPECT_FALSE(ApiParser(&NotingManager::onDone).aheadReader());
}

}  // namespace
