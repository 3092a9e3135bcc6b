// Stream addresses, tokens, the signed-in user and the two remote configuration files.

#include "DataManagerFixture.h"

using namespace data_manager_test;

namespace {

using Streams = DataManagerTest;

// The ratio is kept twice: as text with six decimals and as a float. The float is compared with
// EXPECT_FLOAT_EQ because 1.777778 has no exact binary form.
TEST_F(Streams, TheLastMediaResultGivesTheOpenedVideosAddresses) {
    EXPECT_EQ(dm->onGetMediaUrlDone(API_STATE_SUCCESS, fixture("media_url.json"), ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_videoClicked.mediaUrl, "http://127.0.0.1/vod/v000701.m3u8");
    EXPECT_EQ(dm->m_videoClicked.indexUrl, "http://127.0.0.1/vod/v000701.idx");
    EXPECT_EQ(dm->m_videoClicked.ratioText, "1.777778");
    EXPECT_FLOAT_EQ(dm->m_fMediaRatio, 1.777778f);
}

TEST_F(Streams, AMediaResultWithoutAddressesEmptiesTheOldOnes) {
    // Fills the addresses first; otherwise the empty values checked below could simply be the
    // initial ones.
    dm->onGetMediaUrlDone(API_STATE_SUCCESS, fixture("media_url.json"), "");
    const Json::Value answer =
        json(R"({"status": {"code": "00000"}, "results": [{"url": "http://127.0.0.1/a.m3u8"}, {"url": 5}]})");
    // The last result has a number for its address, and the handler doesn't fall back to the
    // usable address in the first result. Missing fields give empty text, and a missing ratio
    // gives "0.0" and 0.
    EXPECT_EQ(dm->onGetMediaUrlDone(API_STATE_SUCCESS, answer, ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_videoClicked.mediaUrl, "");
    EXPECT_EQ(dm->m_videoClicked.indexUrl, "");
    EXPECT_EQ(dm->m_videoClicked.ratioText, "0.0");
    EXPECT_EQ(dm->m_fMediaRatio, 0.f);
}

// The ratio is written as JSON text so that a row can choose its type: "2" parses as an integer
// and "1.5" as a real number, and the two are treated differently.
struct RatioCase {
    const char* ratio;  // JSON text, "" for none
    const char* text;
    float value;
};

class Ratio : public DataManagerTest, public ::testing::WithParamInterface<RatioCase> {};

// Text and value follow separate rules. A real number such as 1.5 gives "1.500000" and 1.5, while
// the integer 2 gives the text "0.0" but still the value 2.
TEST_P(Ratio, IsPrintedOnlyWhenARealNumberAndTakenWhenANumber) {
    const RatioCase& c = GetParam();
    Json::Value result = json(R"({"url": "http://127.0.0.1/live.m3u8"})");
    // Tests the first character, so a row with no ratio leaves the key out altogether instead of
    // adding a null.
    if (*c.ratio) result["ratio"] = json(c.ratio);
    Json::Value answer = json(R"({"status": {"code": "00000"}})");
    // "results" doesn't exist yet; JsonCpp creates it as null and append() turns it into an array.
    answer["results"].append(result);

    dm->onGetMediaUrlDone(API_STATE_SUCCESS, answer, "");
    EXPECT_EQ(dm->m_videoClicked.ratioText, c.text);
    EXPECT_FLOAT_EQ(dm->m_fMediaRatio, c.value);
    // The same answer goes through the live handler, which must apply the same rules to its own
    // fields. With a single result, it makes no difference that one handler reads the last result
    // and the other the first.
    dm->onGetLiveUrlDone(API_STATE_SUCCESS, answer, "ch001");
    EXPECT_EQ(dm->m_channelClicked.ratioText, c.text);
    EXPECT_FLOAT_EQ(dm->m_fLiveRatio, c.value);
}

// A negative ratio is kept with its sign. Quoted text and true aren't converted to numbers, so
// they end like a missing ratio.
INSTANTIATE_TEST_SUITE_P(Values, Ratio,
                         ::testing::Values(RatioCase{"1.5", "1.500000", 1.5f}, RatioCase{"2", "0.0", 2.f},
                                           RatioCase{"-0.25", "-0.250000", -0.25f}, RatioCase{"\"1.5\"", "0.0", 0.f},
                                           RatioCase{"true", "0.0", 0.f}, RatioCase{"", "0.0", 0.f}));

TEST_F(Streams, ARatioBeyondAFloatIsPrintedButHasNoValue) {
    Json::Value answer = fixture("media_url.json");
    // Index 1 is the result the media handler reads from this fixture. The largest float is about
    // 3.4e38, so 1e300 fits a double but not a float.
    answer["results"][1]["ratio"] = 1e300;
    EXPECT_EQ(dm->onGetMediaUrlDone(API_STATE_SUCCESS, answer, ""), API_STATE_SUCCESS);
    const std::string& text = dm->m_videoClicked.ratioText;
    // 1e300 has 301 digits before the point, and the point with six decimals adds 7, making 308
    // characters. The text must therefore not be cut to a short buffer.
    EXPECT_EQ(text.size(), 301u + 7u);
    // Only the start is compared, because the double nearest to 1e300 isn't a one followed by
    // zeros all the way.
    EXPECT_EQ(text.substr(0, 4), "1000");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    EXPECT_EQ(dm->m_fMediaRatio, 0.f);
}

// The opposite choice to the media handler, which reads the last result. The second result is
// added so that taking the wrong one would show.
TEST_F(Streams, TheLiveAddressComesFromTheFirstResult) {
    Json::Value answer = fixture("live_url.json");
    answer["results"].append(json(R"({"url": "http://127.0.0.1/live/second.m3u8"})"));
    EXPECT_EQ(dm->onGetLiveUrlDone(API_STATE_SUCCESS, answer, "ch001"), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_channelClicked.liveUrl, "http://127.0.0.1/live/ch001.m3u8");
    EXPECT_EQ(dm->m_channelClicked.indexUrl, "http://127.0.0.1/live/ch001.idx");
    // Text "0.0" beside a value of 2 is what a whole-number ratio produces, as in the "2" row of
    // the Ratio table.
    EXPECT_EQ(dm->m_channelClicked.ratioText, "0.0");
    EXPECT_EQ(dm->m_fLiveRatio, 2.f);
    // The on-demand video is not touched.
    EXPECT_EQ(dm->m_videoClicked.mediaUrl, "");
}

// "0000" is one digit short of the accepted code, so a match on the beginning isn't enough.
// Nothing is reset between rounds, and the two checks after the loops therefore cover all the
// answers given before them.
TEST_F(Streams, OnlyAnExplicitSuccessGivesAnAddress) {
    for (const char* code : {"EA001", "EA002", "00003", "0000", ""}) {
        for (bool live : {false, true}) {
            Json::Value answer = fixture(live ? "live_url.json" : "media_url.json");
            answer["status"]["code"] = code;
            const API_STATE_TOKEN_DEF state = live ? dm->onGetLiveUrlDone(API_STATE_SUCCESS, answer, "ch001")
                                                   : dm->onGetMediaUrlDone(API_STATE_SUCCESS, answer, "");
            EXPECT_EQ(state, API_STATE_DATA_FAIL) << code;
        }
    }
    EXPECT_EQ(dm->m_videoClicked.mediaUrl, "");
    EXPECT_EQ(dm->m_channelClicked.liveUrl, "");
}

// -- Tokens ------------------------------------------------------------------------------------

struct TokenCase {
    // Becomes the test's suffix, so it has to be unique and free of spaces or punctuation.
    const char* name;
    const char* response;  // JSON text of the wrapped body's "response"
    const char* expected;  // the access token afterwards ("old" when kept)
};

class AccessToken : public DataManagerTest, public ::testing::WithParamInterface<TokenCase> {};

// An answer that brings no token is a failure, never a success that keeps the old one.
TEST_P(AccessToken, TakesWhatFollowsTheFirstPrefix) {
    dm->m_strAccessToken = "old";
    Json::Value answer = json(R"({"msg": "success"})");
    answer["response"] = json(GetParam().response);
    // The expected state is derived from the expected token. A row whose answer really brought the
    // token "old" would be read as a failure, so that text is reserved.
    const bool kept = std::string(GetParam().expected) == "old";
    EXPECT_EQ(dm->onGetAccessTokenDone(API_STATE_SUCCESS, answer, ""),
              kept ? API_STATE_DATA_FAIL : API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_strAccessToken, GetParam().expected);
}

// FurtherOn shows that the prefix may stand anywhere in the text and that the rest is taken as it
// is: the "&" and a second prefix end up in the token. NothingAfter shows that a prefix with
// nothing behind it counts as no token.
INSTANTIATE_TEST_SUITE_P(
    Answers, AccessToken,
    ::testing::Values(TokenCase{"Plain", R"("access_token=abc123")", "abc123"},
                      TokenCase{"FurtherOn", R"("ok\naccess_token=abc&x=access_token=def")", "abc&x=access_token=def"},
                      TokenCase{"NothingAfter", R"("access_token=")", "old"},
                      TokenCase{"NoPrefix", R"("token=abc")", "old"},
                      TokenCase{"OtherPrefix", R"("auth_token=abc")", "old"},
                      TokenCase{"NotText", R"({"access_token": "abc"})", "old"}, TokenCase{"Number", "12", "old"},
                      TokenCase{"BadGatewayPage",
                                R"("<html><head><title>502 Bad Gateway</title></head><body></body></html>")",
                                "old"}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST_F(Streams, TheAuthTokenHasItsOwnPrefixAndKeepsTheAccessToken) {
    dm->m_strAccessToken = "access";
    EXPECT_EQ(dm->onGetAuthTokenDone(API_STATE_SUCCESS, fixture("auth_token.json"), ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_strAuthToken, "u-T8314214-4j1lti9l6ig700g56k8360taq140bg42");
    EXPECT_EQ(dm->m_strAccessToken, "access");
    // An answer holding the other kind of token has the wrong prefix, so it is refused and the
    // auth token stored just before stays.
    EXPECT_EQ(dm->onGetAuthTokenDone(API_STATE_SUCCESS, fixture("access_token.json"), ""), API_STATE_DATA_FAIL);
    EXPECT_EQ(dm->m_strAuthToken, "u-T8314214-4j1lti9l6ig700g56k8360taq140bg42");
}

// -- The signed-in user ---------------------------------------------------------------------

TEST_F(Streams, ASuccessfulSignInReplacesTheUser) {
    // Gives the test something to replace, so the check on the email further down can't pass by
    // merging.
    dm->m_userInfo.email = "previous@example.com";
    EXPECT_EQ(dm->onLoginVexoDone(API_STATE_SUCCESS, fixture("login_success.json"), ""), API_STATE_SUCCESS);
    const UserInfo& user = dm->m_userInfo;
    EXPECT_EQ(user.strCuId, "C0012345");
    EXPECT_EQ(user.csid, "42");
    // The privilege is held both as a number and as its two-digit text.
    EXPECT_EQ(user.iUserPrivilege, 5);
    EXPECT_EQ(user.userprivilege, "05");
    EXPECT_EQ(user.accounttype, "01");
    EXPECT_EQ(user.email, "member@example.com");
    EXPECT_EQ(user.deviceidText, "77");
    EXPECT_EQ(user.validtime, "2024-12-31 23:59:59");
}

TEST_F(Streams, AFailedSignInKeepsThePreviousUser) {
    dm->onLoginVexoDone(API_STATE_SUCCESS, fixture("login_success.json"), "");
    // The state describes the call and not the sign-in: a refused sign-in still returns
    // API_STATE_SUCCESS. A caller can't tell from it whether the user changed.
    EXPECT_EQ(dm->onLoginVexoDone(API_STATE_SUCCESS, fixture("login_failure.json"), ""), API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_userInfo.strCuId, "C0012345");
    Json::Value lowercase = fixture("login_success.json");
    // The message is compared with regard to case, so "success" in small letters isn't a sign-in.
    // The changed id would reveal it if the answer were taken after all.
    lowercase["response"]["status"]["message"] = "success";
    lowercase["response"]["user"]["cuid"] = "other";
    dm->onLoginVexoDone(API_STATE_SUCCESS, lowercase, "");
    EXPECT_EQ(dm->m_userInfo.strCuId, "C0012345");
}

TEST_F(Streams, ANumericCustomerIdIsKeptAsItsDecimalText) {
    Json::Value answer = fixture("login_success.json");
    // The id arrives as a JSON integer, and the stored text must be its plain digits, without
    // decimals or grouping.
    answer["response"]["user"]["cuid"] = 1234567;
    dm->onLoginVexoDone(API_STATE_SUCCESS, answer, "");
    EXPECT_EQ(dm->m_userInfo.strCuId, "1234567");
}

// -- Remote configuration ------------------------------------------------------------------

TEST_F(Streams, ThePropertiesFileIsKeptWhole) {
    const Json::Value properties = fixture("movie_setting.json");
    EXPECT_EQ(dm->onGetMovieSettingDone(API_STATE_SUCCESS, properties, "Vexo2Production.properties"),
              API_STATE_SUCCESS);
    EXPECT_TRUE(dm->m_bMovieSettingLoaded);
    EXPECT_EQ(dm->m_jsonMovieSetting, properties);
}

// Three cases in one map: tp0001 has an old list that is reset, tp0002 is created by the
// configuration, and tp0005 isn't named there and keeps its total of 3.
TEST_F(Streams, TheTypeConfigurationResetsEachNamedGenre) {
    dm->m_mapVideoByType["tp0001"].items.emplace_back();
    dm->m_mapVideoByType["tp0001"].total = 9;
    dm->m_mapVideoByType["tp0005"].total = 3;
    EXPECT_EQ(dm->onGetListMovieCategoryDone(API_STATE_SUCCESS, fixture("type_conf.json"), "type.conf"),
              API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_iMovieCategoryState, 1);
    EXPECT_EQ(dm->m_iStartupPollCount, 999);
    // Checked before the lines below, whose operator[] would insert a missing genre and so change
    // the size. ASSERT ends the test here if the count is wrong.
    ASSERT_EQ(dm->m_mapVideoByType.size(), 3u);
    EXPECT_TRUE(dm->m_mapVideoByType["tp0001"].items.empty());
    EXPECT_EQ(dm->m_mapVideoByType["tp0001"].total, -1);
    EXPECT_EQ(dm->m_mapVideoByType["tp0002"].total, -1);
    EXPECT_EQ(dm->m_mapVideoByType["tp0005"].total, 3);
}

// An object where an array is expected adds no genre, even though it has a "typecode". The state
// and the poll count still move to the same values as for a good file, so whatever reads them sees
// the configuration as arrived.
TEST_F(Streams, ATypeConfigurationThatIsNotAListStillCountsAsArrived) {
    EXPECT_EQ(dm->onGetListMovieCategoryDone(API_STATE_SUCCESS, json(R"({"typecode": "tp0001"})"), "type.conf"),
              API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_iMovieCategoryState, 1);
    EXPECT_EQ(dm->m_iStartupPollCount, 999);
    EXPECT_TRUE(dm->m_mapVideoByType.empty());
}

}  // namespace
