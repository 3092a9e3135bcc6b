// Hostile answers: every handler takes any JSON value without throwing, and an answer
// cannot make it build an unbounded number of records or overflow a list position.

#include "DataManagerFixture.h"
#include "unit/data_manager/AllHandlers.h"

#include <climits>
#include <vector>

using namespace data_manager_test;

namespace {

using datatest::allHandlers;
using datatest::Handler;

// nested(2, "1") gives "[[1]]". The depth must not be negative, since the cast would turn it into
// a huge length. json() fails the test on text that does not parse, so the depths used have to
// stay within what the parser takes.
std::string nested(int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Answers of every wrong shape; the status is right where it matters so that the
// handlers go on to read the rest.
std::vector<std::string> hostileAnswers() {
    // Ends in a comma, so whatever is joined to it has to supply at least one more member before
    // the closing brace.
    const std::string ok = R"("status": {"code": "00000"}, )";
    // A video record in which fields have the wrong type, such as a number for the code or an
    // object for a list, or numbers far beyond an int, such as 1e100. It is reused below at
    // several depths.
    const std::string wrongVideo =
        R"({"ordernum": 1e100, "videocode": 5, "images": {}, "episodes": "x", "despList": [1, [], {"title": 3}],
            "categories": 3, "types": {}, "files": [[]], "tags": [null], "directors": {"a": 1}, "actors": [1, "a"],
            "averageRank": 1e300, "freecontent": "yes", "onshelftime": 12, "offshelftime": [],
            "epgs": [1, {"starttime": "9", "endtime": "ab:cd:ef"}], "epgtime": {}, "typecode": [],
            "url": [], "idxurl": {}, "ratio": "1.5", "response": {"status": []}})";
    // The list starts with bare values and broken statuses, then keeps the status right and spoils
    // rows, start and results. Counts go to both ends of int and past them, up to
    // 18446744073709551615, so a plain conversion to int would not do.
    return {
        "null",
        "true",
        "0",
        "-1",
        "1.5",
        R"("text")",
        "[]",
        "{}",
        "[[]]",
        "[{}]",
        "[1, \"x\", null]",
        R"({"status": []})",
        R"({"status": {"code": []}})",
        R"({"status": "00000", "results": [{}]})",
        "{" + ok + R"("rows": 2147483647, "start": 2147483647, "results": [{}, {"ordernum": -1}]})",
        "{" + ok + R"("rows": -2147483648, "start": -2147483648, "results": [{}]})",
        "{" + ok + R"("rows": 9223372036854775807, "start": 18446744073709551615, "results": []})",
        "{" + ok + R"("rows": 3, "start": -2147483648, "results": [{"ordernum": -1}, {"ordernum": -1}]})",
        "{" + ok + R"("rows": 2, "results": {"0": {}, "1": {}}})",
        "{" + ok + R"("rows": 2, "results": "xx"})",
        "{" + ok + R"("rows": 5, "results": [1, "a", null, [], {}]})",
        "{" + ok + R"("rows": 1, "numfound": "7", "results": [)" + wrongVideo + "]}",
        "{" + ok + R"("rows": 1, "results": [{"remind": [], "reserve": {"videos": "x"},
                                         "limit": {"videos": [1, null, {}, )" +
            wrongVideo + R"(]},
                                         "other": {"videos": {"a": {}}}}]})",
        "{" + ok + R"("rows": 2, "results": [{"typecode": "a", "images": "x"}, {"typecode": "b", "images": [1, 2]},
                                         {"typecode": "c", "images": [{}, []]}]})",
        R"({"response": [], "results": {"status": {"code": "EA001"}}})",
        R"({"response": {"status": {"message": "Success"}, "user": [], "service": {"csid": 1e10,
            "userprivilege": "99999999999999999999"}, "device": {"deviceid": -1e5}}})",
        R"({"response": {"status": {"message": "Success"}, "user": {"cuid": 18446744073709551615}}})",
        R"({"response": {"status": {"message": "Success"}, "user": {"cuid": -9223372036854775808}}})",
        R"({"msg": "success", "response": "access_token=auth_token="})",
        "{" + ok + R"("rows": 1, "results": )" + nested(900, "{}") + "}",
        "{" + ok + R"("rows": 1, "results": [)" + nested(900, wrongVideo) + "]}",
        R"({"status": )" + nested(900, "") + "}",
        nested(990, "1"),
        R"([1, "x", {"typecode": []}, {"typecode": "t1"}, {"typecode": ""}])",
    };
}

// Properties files of every wrong shape, for the genre check.
std::vector<std::string> hostileProperties() {
    // The damage moves inward from case to case: the root, then the contents of "vexo2", then the
    // "movie" list and its codes. One well-formed code "x" matches the category used by the test,
    // so a lookup can also succeed.
    return {"null",
            "[]",
            R"({"vexo2": {}})",
            R"({"vexo2": [1]})",
            R"({"vexo2": [{"movie": {}}]})",
            R"({"vexo2": [{"movie": [1, {"code": 5}, {"code": "x"}]}]})",
            R"({"vexo2": [[{"movie": []}]]})"};
}

using Robustness = DataManagerTest;

TEST_F(Robustness, EveryHandlerTakesEveryShapeWithoutThrowing) {
    std::vector<Json::Value> answers;
    for (const std::string& text : hostileAnswers()) answers.push_back(json(text));
    std::vector<Json::Value> properties;
    for (const std::string& text : hostileProperties()) properties.push_back(json(text));

    // The type code, the category code set below and one of the tags are all "x", so lookups by
    // code can find a match and the handlers get past them.
    dm->m_strTypeCode = "x";
    for (const Json::Value& setting : properties) {
        dm->m_jsonMovieSetting = setting;
        // Set once for each properties file and not before each call, so the handlers also run on
        // whatever state the earlier hostile answers left behind.
        dm->m_vecVideoCategory.assign(1, VideoCategory());
        dm->m_vecVideoCategory[0].categorycode = "x";
        for (Handler handler : allHandlers()) {
            for (const Json::Value& answer : answers) {
                // A failed request may still come with a body, so both states are tried with each
                // answer; with the four tags that makes eight calls for each handler and answer.
                for (API_STATE_TOKEN_DEF state : {API_STATE_SUCCESS, API_STATE_REQUEST_FAIL}) {
                    for (const char* tag : {"", "x", "limit", "sh000003"}) {
                        API_STATE_TOKEN_DEF out = API_STATE_SUCCESS;
                        // The raw pointer is needed because unique_ptr has no ->* operator. A
                        // throw ends the whole test here, as ASSERT returns at once.
                        ASSERT_NO_THROW(out = (dm.get()->*handler)(state, answer, tag));
                        // A handler may pass on the state it was given or return one of the three
                        // named ones. A request failure is therefore accepted only when it was
                        // passed in.
                        EXPECT_TRUE(out == API_STATE_SUCCESS || out == API_STATE_SUCCESS_NO_CACHE ||
                                    out == API_STATE_DATA_FAIL || out == state)
                            << out;
                    }
                }
            }
            // Whatever an answer holds, the two vectors must keep the same length, so this is
            // checked after each handler's full run of answers.
            EXPECT_EQ(dm->m_vecShelf.size(), dm->m_vecShelfVideo.size());
        }
    }
}

TEST_F(Robustness, AHugeRowsCountBuildsNoMoreEmptyEntriesThanALargePage) {
    dm->onListVideoCategoryDone(
        API_STATE_SUCCESS,
        json(R"({"status": {"code": "00000"}, "rows": 2147483647, "results": [{"categorycode": "a"}]})"), "");
    // The list is padded with empty entries up to the rows count, but to no more than 1000: here
    // one entry is read and 999 are empty.
    ASSERT_EQ(dm->m_vecVideoCategory.size(), 1000u);
    EXPECT_EQ(dm->m_vecVideoCategory[0].categorycode, "a");
}

// The limit of 1000 applies to padding and not to real entries. With 1500 results and rows at 5000
// the list has exactly 1500, neither cut to 1000 nor padded to 5000.
TEST_F(Robustness, EveryEntryAnAnswerHoldsIsReadWhateverThePageSize) {
    Json::Value answer = json(R"({"status": {"code": "00000"}, "rows": 5000, "results": []})");
    for (int i = 0; i < 1500; ++i) answer["results"].append(json(R"({"categorycode": "c"})"));
    dm->onListVideoCategoryDone(API_STATE_SUCCESS, answer, "");
    EXPECT_EQ(dm->m_vecVideoCategory.size(), 1500u);
}

// An ordernum of -1 is replaced by start plus the index in the answer. For the third entry that is
// 2147483646 + 2, one more than an int can hold, so adding without a limit would overflow.
TEST_F(Robustness, ListPositionsNearTheIntLimitsArePinned) {
    const Json::Value answer = json(R"({"status": {"code": "00000"}, "rows": 3, "start": 2147483646,
        "results": [{"ordernum": -1, "videocode": "a"}, {"ordernum": -1, "videocode": "b"},
                    {"ordernum": -1, "videocode": "c"}]})");
    dm->onListVideoByEpisodeDone(API_STATE_SUCCESS, answer, "");
    ASSERT_EQ(dm->m_listEpisodeVideo.items.size(), 3u);
    // Positions 2147483646, 2147483647 and (pinned) 2147483647 again, largest first.
    EXPECT_EQ(codes(dm->m_listEpisodeVideo), "b c a");
    // Entries b and c share the largest position and stay in answer order, so index 1 is c, the
    // one that was pinned.
    EXPECT_EQ(dm->m_listEpisodeVideo.items[1].ordernum, INT_MAX);
}

}  // namespace
