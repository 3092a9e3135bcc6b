// The shared fetches against a loopback service: what each sends, when it is skipped,
// what its answer writes into the load state, the refused-token renewal, the guide and
// now-playing rounds, sign-in and the guard scene.

#include <set>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "engine/nodes/Layer.h"
#include "unit/view_base/ViewBaseFixture.h"

namespace viewtest {
namespace {

using Params = std::map<std::string, std::string>;

// One row drives the same three tests for one fetch. The two member pointers let a shared test
// body call the fetch on a view and preset or read the matching load state in the data manager.
struct FetchCase {
    const char* name;
    void (SceneBase::*fetch)();
    int DataManager::*state;
    const char* path;
    Params params;  // expected among the query pairs
    bool viewHearsIt;  // the type configuration goes to the data manager only
};

// The token in these rows must equal the one FetchCaseTest::SetUp stores. The type configuration
// row lists no pairs, so for it the first test checks the request count and the resulting state,
// not the query.
const FetchCase kFetches[] = {
    {"AccessToken", &SceneBase::doAccessToken, &DataManager::m_iAccessTokenState, "application/getaccesstoken",
     {{"grant_type", "authorization_code"}, {"client_id", "vhh.yqsxpam.jvch.zvhx"}, {"client_secret", "test-secret"}},
     true},
    {"ChannelList", &SceneBase::doGetChannelList, &DataManager::m_iChannelListState, "channel/list",
     {{"access_token", "old token"}, {"devicecode", "mobile"}, {"sorttype", ""}, {"start", ""}, {"rows", "100"}},
     true},
    {"CategoryByShelf", &SceneBase::doGetListCategoryByShelf, &DataManager::m_iCategoryByShelfState,
     "shelfCategory/list", {{"access_token", "old token"}}, true},
    {"VideoCategory", &SceneBase::doGetListVideoCategory, &DataManager::m_iVideoCategoryState, "videoCategory/list",
     {{"access_token", "old token"}, {"start", "1"}, {"rows", "100"}}, true},
    {"TypeConfiguration", &SceneBase::doGetListMovieCategory, &DataManager::m_iMovieCategoryState, "conf/type.conf",
     {}, false},
};

class FetchCaseTest : public FetchTest, public ::testing::WithParamInterface<FetchCase> {
protected:
    void SetUp() override {
        FetchTest::SetUp();
        dm->m_strAccessToken = "old token";
    }
};

TEST_P(FetchCaseTest, SendsItsRequestAndAGoodAnswerMarksItLoaded) {
    const FetchCase& c = GetParam();
    ProbeView* view = viewInScene();
    (view->*c.fetch)();
    ASSERT_TRUE(runUntilIdle());

    std::vector<Request> sent = service.requests(c.path);
    ASSERT_EQ(sent.size(), 1u);
    // Presence is asserted before the value is read, because at() throws on a missing name. Pairs
    // that the row does not list are ignored.
    for (const auto& [name, value] : c.params) {
        ASSERT_EQ(sent[0].params.count(name), 1u) << name;
        EXPECT_EQ(sent[0].params.at(name), value) << name;
    }
    EXPECT_EQ(dm.get()->*c.state, API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_iStartupPollCount, SceneBase::kPollNow);
}

// No frame runs between the call and the check, so a pending count of zero shows that the fetch
// queued nothing, not that a request came and went.
TEST_P(FetchCaseTest, SkippedWhileLoaded) {
    const FetchCase& c = GetParam();
    dm.get()->*c.state = API_STATE_SUCCESS;
    ProbeView* view = viewInScene();
    (view->*c.fetch)();
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
}

TEST_P(FetchCaseTest, FailureLeavesItsStateAndTheNextCallAsksAgain) {
    const FetchCase& c = GetParam();
    service.answer(c.path, "server trouble", 500);
    // kStateRequested does not hold the fetch back the way API_STATE_SUCCESS does, so this call
    // still sends, and the failure has to overwrite the preset value.
    dm.get()->*c.state = SceneBase::kStateRequested;
    ProbeView* view = viewInScene();
    (view->*c.fetch)();
    ASSERT_TRUE(runUntilIdle());
    // No view hears the type configuration: its parser records any failure as a data
    // error, so the next check asks again.
    EXPECT_EQ(dm.get()->*c.state, c.viewHearsIt ? API_STATE_HTTP_FAIL : API_STATE_DATA_FAIL);
    EXPECT_EQ(dm->m_iStartupPollCount, -1);

    (view->*c.fetch)();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(service.count(c.path), 2u);
}

// The row's name becomes the test's suffix, as in
// SceneBase/FetchCaseTest.SkippedWhileLoaded/ChannelList. GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(SceneBase, FetchCaseTest, ::testing::ValuesIn(kFetches),
                         [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

TEST_F(FetchTest, AccessTokenCarriesTheUserAgentAndReplacesTheToken) {
    viewInScene()->doAccessToken();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(service.count("application/getaccesstoken"), 1u);
    EXPECT_EQ(service.requests("application/getaccesstoken")[0].userAgent, "UA-test/1.0");
    EXPECT_EQ(dm->m_strAccessToken, "fresh-token");
}

// The exchange itself succeeds and the fault lies in the body, so the state is
// API_STATE_DATA_FAIL, not the API_STATE_HTTP_FAIL that a 500 answer gives for this same fetch.
TEST_F(FetchTest, ParserFailureIsWrittenAsTheLoadState) {
    // A list answer without a status is a data error for the data manager.
    service.answer("shelfCategory/list", R"({"results": []})");
    viewInScene()->doGetListCategoryByShelf();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dm->m_iCategoryByShelfState, API_STATE_DATA_FAIL);
    EXPECT_EQ(dm->m_iStartupPollCount, -1);
}

// Load states live in the data manager, not in the view, so the first view's success also holds
// back the second: two calls, one request.
TEST_F(FetchTest, SecondViewSkipsTheChannelListOnceTheFirstHasIt) {
    viewInScene()->doGetChannelList();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dm->m_vecChannelList.size(), 2u);
    viewInScene()->doGetChannelList();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(service.count("channel/list"), 1u);
}

TEST_F(FetchTest, AuthTokenForTheSignedInUser) {
    // The plus sign exercises the escaping: form decoding reads a bare plus as a space, so an
    // unescaped token would come back as "a b".
    dm->m_strAccessToken = "a+b";
    dm->m_userInfo.strCuId = "C0012345";
    viewInScene()->doAuthToken();
    ASSERT_TRUE(runUntilIdle());
    std::vector<Request> sent = service.requests("application/getauthtoken");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["access_token"], "a+b");  // sent escaped, read back decoded
    EXPECT_EQ(sent[0].params["usercode"], "C0012345");
    EXPECT_EQ(dm->m_strAuthToken, "fresh-auth");
}

// -- A refused access token --------------------------------------------------------------

struct RefusedCase {
    const char* name;
    void (SceneBase::*fetch)();
    const char* path;
    // Null in the NowPlaying row; the test then neither resets nor checks a state field.
    int DataManager::*state;
};

class RefusedTokenTest : public FetchTest, public ::testing::WithParamInterface<RefusedCase> {};

// Status code EA001 in the body marks a refused token. The handler of the fetch records a data
// error and starts the token renewal; it does not send the list request again itself.
TEST_P(RefusedTokenTest, RenewsTheAccessTokenAndLeavesTheListToBeAskedAgain) {
    const RefusedCase& c = GetParam();
    loadTwoChannels();
    // One channel: one refused answer, so the renewal cannot race a second one.
    dm->m_vecChannelList.resize(1);
    // loadTwoChannels marks the channel list as loaded, which would make doGetChannelList return
    // without sending. Setting the state back to 0 lets that row reach the service.
    if (c.state) dm.get()->*c.state = 0;
    // A loaded token makes a plain doAccessToken call skip, so the one token request counted below
    // shows that the refusal gets past that mark.
    dm->m_iAccessTokenState = API_STATE_SUCCESS;
    dm->m_strAccessToken = "stale";
    service.answer(c.path, R"({"status": {"code": "EA001"}})");
    ProbeView* view = viewInScene();
    (view->*c.fetch)();
    ASSERT_TRUE(runUntil([&] { return service.count("application/getaccesstoken") > 0; }));
    ASSERT_TRUE(runUntilIdle());

    // The list counts as not loaded; the token is new.
    EXPECT_EQ(service.count("application/getaccesstoken"), 1u);
    EXPECT_EQ(dm->m_strAccessToken, "fresh-token");
    EXPECT_EQ(dm->m_iAccessTokenState, API_STATE_SUCCESS);
    if (c.state) {
        EXPECT_EQ(dm.get()->*c.state, API_STATE_DATA_FAIL);
    }
    // A data error alone leaves the poll count at -1, as ParserFailureIsWrittenAsTheLoadState
    // shows; the success of the renewal is what brings it to kPollNow.
    EXPECT_EQ(dm->m_iStartupPollCount, SceneBase::kPollNow);
}

INSTANTIATE_TEST_SUITE_P(
    SceneBase, RefusedTokenTest,
    ::testing::Values(
        RefusedCase{"ChannelList", &SceneBase::doGetChannelList, "channel/list", &DataManager::m_iChannelListState},
        RefusedCase{"CategoryByShelf", &SceneBase::doGetListCategoryByShelf, "shelfCategory/list",
                    &DataManager::m_iCategoryByShelfState},
        RefusedCase{"VideoCategory", &SceneBase::doGetListVideoCategory, "videoCategory/list",
                    &DataManager::m_iVideoCategoryState},
        RefusedCase{"Guide", &SceneBase::doGetQueryEPG, "channel/queryepg", &DataManager::m_iGuideState},
        RefusedCase{"NowPlaying", &SceneBase::doGetNowPlaying, "channel/nowplaying", nullptr}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The handlers are called directly, with no request behind them. The first refusal moves the token
// state to kStateRequested and queues one renewal; the next two find that state and queue nothing,
// though the third still writes its own list state.
TEST_F(FetchTest, OneRenewalWhileItIsUnderWay) {
    loadTwoChannels();
    dm->m_iAccessTokenState = API_STATE_SUCCESS;
    Json::Value refused;
    refused["status"]["code"] = "EA001";
    ProbeView* view = viewInScene();
    view->onGetQueryEPGDone(API_STATE_DATA_FAIL, refused, "ch001");
    view->onGetNowPlayingDone(API_STATE_DATA_FAIL, refused, "ch001");
    view->onGetListVideoCategoryDone(API_STATE_DATA_FAIL, refused, "");
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 1u);
    EXPECT_EQ(dm->m_iAccessTokenState, SceneBase::kStateRequested);
    EXPECT_EQ(dm->m_iVideoCategoryState, API_STATE_DATA_FAIL);

    // Any other failure renews nothing.
    ApiBaseTaskHelper::ClearPending();
    // The token state has to be back at loaded here. Left at kStateRequested it would hold back a
    // renewal by itself, and the zero count below would prove nothing about the error code.
    dm->m_iAccessTokenState = API_STATE_SUCCESS;
    Json::Value other;
    other["status"]["code"] = "EA002";
    view->onGetListCategoryByShelfDone(API_STATE_DATA_FAIL, other, "");
    // JsonCpp reports an error when a string value is indexed by key, so the handler must see that
    // the answer is an object before it looks for a status.
    view->onGetChannelListDone(API_STATE_REQUEST_FAIL, Json::Value("not an object"), "");
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
    EXPECT_EQ(dm->m_iCategoryByShelfState, API_STATE_DATA_FAIL);
    EXPECT_EQ(dm->m_iChannelListState, API_STATE_REQUEST_FAIL);
}

TEST_F(FetchTest, ChannelListStartsOverWithTheRenewedToken) {
    dm->m_iAccessTokenState = API_STATE_SUCCESS;
    dm->m_strAccessToken = "stale";
    service.answer("channel/list", R"({"status": {"code": "EA001"}})");
    ProbeView* view = viewInScene();
    view->doGetChannelList();
    ASSERT_TRUE(runUntil([&] { return dm->m_iAccessTokenState == API_STATE_SUCCESS; }));
    ASSERT_TRUE(runUntilIdle());
    // The refusal stays registered until it is replaced, so the good list goes in before the
    // second call. That call is not skipped, because the refusal left the list state at a failure.
    service.answer("channel/list", fixtureText("channel_list.json"));
    view->doGetChannelList();
    ASSERT_TRUE(runUntilIdle());
    std::vector<Request> sent = service.requests("channel/list");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].params["access_token"], "fresh-token");
    EXPECT_EQ(dm->m_iChannelListState, API_STATE_SUCCESS);
}

// -- Programme guide ----------------------------------------------------------------------

TEST_F(FetchTest, GuideAsksForTodayOfEveryChannel) {
    loadTwoChannels();
    dm->m_strAccessToken = "tok";
    viewInScene()->doGetQueryEPG();
    // Written by the call itself: no frame has run yet, so no answer is in. The requests carry
    // this same text as both start and end date.
    EXPECT_EQ(dm->m_strGuideDate, "20240315");
    ASSERT_TRUE(runUntilIdle());
    std::vector<Request> sent = service.requests("channel/queryepg");
    ASSERT_EQ(sent.size(), 2u);
    // Sent in list order; transfers in flight together may reach the service in any.
    std::set<std::string> codes{sent[0].params["channelcode"], sent[1].params["channelcode"]};
    EXPECT_EQ(codes, (std::set<std::string>{"ch001", "ch002"}));
    for (Request& r : sent) {
        EXPECT_EQ(r.params["startdate"], "20240315");
        EXPECT_EQ(r.params["enddate"], "20240315");
        EXPECT_EQ(r.params.count("filetype"), 0u);
    }
    EXPECT_EQ(dm->m_mapEpg.size(), 2u);
    EXPECT_EQ(dm->m_iGuideState, API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_iStartupPollCount, SceneBase::kPollNow);
}

TEST_F(FetchTest, GuideIsSkippedWhileLoaded) {
    loadTwoChannels();
    dm->m_iGuideState = API_STATE_SUCCESS;
    viewInScene()->doGetQueryEPG();
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
    EXPECT_EQ(dm->m_strGuideDate, "");
}

TEST_F(FetchTest, GuideWithAFailedChannelFailsOnceEveryAnswerIsIn) {
    loadTwoChannels();
    dm->m_iGuideState = SceneBase::kStateRequested;
    // The answer for one parameter value wins over the path's general one, so ch001 still gets the
    // guide fixture. The round ends as failed in whichever order the two answers land, and ch002
    // gets no entry in the guide map.
    service.answerWhere("channel/queryepg", "channelcode", "ch002", "down", 503);
    viewInScene()->doGetQueryEPG();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dm->m_mapEpg.size(), 1u);
    EXPECT_EQ(dm->m_iGuideState, API_STATE_HTTP_FAIL);
    EXPECT_EQ(dm->m_iStartupPollCount, -1);
}

TEST_F(FetchTest, AFailedGuideRoundAsksAgainOnlyForTheChannelsThatFailed) {
    loadTwoChannels();
    dm->m_iGuideState = SceneBase::kStateRequested;
    service.answerWhere("channel/queryepg", "channelcode", "ch002", "down", 503);
    ProbeView* view = viewInScene();
    view->doGetQueryEPG();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(dm->m_iGuideState, API_STATE_HTTP_FAIL);

    service.answerWhere("channel/queryepg", "channelcode", "ch002", fixtureText("channel_epg.json"));
    view->doGetQueryEPG();
    ASSERT_TRUE(runUntilIdle());
    const std::vector<Request> sent = service.requests("channel/queryepg");
    // Two requests from the first round and one from the second, since ch001 already has its
    // guide. With a single request in the second round, sent[2] must be that one.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].params.at("channelcode"), "ch002");
    EXPECT_EQ(dm->m_iGuideState, API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_iStartupPollCount, SceneBase::kPollNow);
}

// ch001 gets the general guide fixture and the other five channels are refused, so the first round
// sends six requests and files one guide. The second round asks for two of the missing five, taken
// in list order, which makes eight requests with the new ones at indexes 6 and 7.
TEST_F(FetchTest, AfterATokenRanOutMidRoundTheNextAsksForAboutAsManyChannelsAsItServed) {
    dm->m_vecChannelList.clear();
    for (const char* code : {"ch001", "ch002", "ch003", "ch004", "ch005", "ch006"}) {
        DataChannelList channel;
        channel.channelcode = code;
        dm->m_vecChannelList.push_back(channel);
        if (std::string(code) != "ch001")
            service.answerWhere("channel/queryepg", "channelcode", code, R"({"status": {"code": "EA001"}})");
    }
    dm->m_iChannelListState = API_STATE_SUCCESS;
    dm->m_iGuideState = SceneBase::kStateRequested;
    ProbeView* view = viewInScene();
    view->doGetQueryEPG();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(service.count("channel/queryepg"), 6u);
    // One channel served, five refused: the next round asks for two of the five.
    view->doGetQueryEPG();
    ASSERT_TRUE(runUntilIdle());
    const std::vector<Request> sent = service.requests("channel/queryepg");
    ASSERT_EQ(sent.size(), 8u);
    // The first two still missing, in whichever order they reached the service.
    const std::set<std::string> second = {sent[6].params.at("channelcode"), sent[7].params.at("channelcode")};
    EXPECT_EQ(second, (std::set<std::string>{"ch002", "ch003"}));
}

struct GuideAnswerCase {
    const char* name;
    std::size_t guidesFiled;  // of two channels
    API_STATE_TOKEN_DEF state;
    int expectedGuideState;
    int expectedPoll;
};

class GuideAnswerTest : public FetchTest, public ::testing::WithParamInterface<GuideAnswerCase> {};

// With one of two guides filed, the handler leaves the requested state and the poll count alone.
// With both filed it writes the outcome it was given, and success also sets kPollNow.
TEST_P(GuideAnswerTest, StateIsWrittenOnlyWhenEveryChannelIsFiled) {
    const GuideAnswerCase& c = GetParam();
    loadTwoChannels();
    dm->m_iGuideState = SceneBase::kStateRequested;
    // The bare subscript inserts an empty guide under the channel's code. Presence in the map is
    // what counts as filed, so no programmes are needed.
    for (std::size_t i = 0; i < c.guidesFiled; ++i) dm->m_mapEpg[dm->m_vecChannelList[i].channelcode];
    viewInScene()->onGetQueryEPGDone(c.state, Json::Value(), "ch001");
    EXPECT_EQ(dm->m_iGuideState, c.expectedGuideState);
    EXPECT_EQ(dm->m_iStartupPollCount, c.expectedPoll);
}

INSTANTIATE_TEST_SUITE_P(
    SceneBase, GuideAnswerTest,
    ::testing::Values(GuideAnswerCase{"FirstOfTwo", 1, API_STATE_SUCCESS, SceneBase::kStateRequested, -1},
                      GuideAnswerCase{"LastOfTwo", 2, API_STATE_SUCCESS, API_STATE_SUCCESS, SceneBase::kPollNow},
                      GuideAnswerCase{"LastOfTwoFailed", 2, API_STATE_JSON_FAIL, API_STATE_JSON_FAIL, -1}),
    [](const ::testing::TestParamInfo<GuideAnswerCase>& info) { return std::string(info.param.name); });

// -- Now playing --------------------------------------------------------------------------

TEST_F(FetchTest, NowPlayingWithoutChannelsAsksForTheChannelListInstead) {
    // With no channels there is no code to ask with. The arrival of the list does not start the
    // now-playing round here, and ProbeView's hooks just count their calls.
    viewInScene()->doGetNowPlaying();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(service.count("channel/list"), 1u);
    EXPECT_EQ(service.count("channel/nowplaying"), 0u);
}

TEST_F(FetchTest, NowPlayingOfEveryChannelThenTheViewIsBuilt) {
    loadTwoChannels();
    // The state is kept per channel: ch001 counts as loaded and is left out, while the failed
    // ch002 is asked again. Its success completes the set, which marks the whole round loaded and
    // runs doApiResultDone once.
    dm->m_mapNowPlaying["ch001"].state = API_STATE_SUCCESS;
    dm->m_mapNowPlaying["ch002"].state = API_STATE_HTTP_FAIL;
    ProbeView* view = viewInScene();
    view->doGetNowPlaying();
    ASSERT_TRUE(runUntilIdle());
    std::vector<Request> sent = service.requests("channel/nowplaying");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["channelcode"], "ch002");
    EXPECT_EQ(dm->m_mapNowPlaying["ch002"].state, API_STATE_SUCCESS);
    EXPECT_EQ(dm->m_mapNowPlaying["ch002"].name, "午間新聞");
    EXPECT_EQ(dm->m_iNowPlayingState, API_STATE_SUCCESS);
    EXPECT_EQ(view->resultsDone, 1);

    // Loaded: neither asked again nor answered again.
    view->doGetNowPlaying();
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
    view->onGetNowPlayingDone(API_STATE_HTTP_FAIL, Json::Value(), "ch001");
    EXPECT_EQ(dm->m_mapNowPlaying["ch001"].state, API_STATE_SUCCESS);
    EXPECT_EQ(view->resultsDone, 1);
}

TEST_F(FetchTest, PartialNowPlayingRunsTheDataCheck) {
    loadTwoChannels();
    ProbeView* view = viewInScene();
    const int checks = view->checks;
    // ch001 has no answer yet, so the set is incomplete: the handler stores the state of ch002 and
    // calls checkViewData in place of doApiResultDone.
    view->onGetNowPlayingDone(API_STATE_SUCCESS, Json::Value(), "ch002");
    EXPECT_EQ(dm->m_mapNowPlaying["ch002"].state, API_STATE_SUCCESS);
    EXPECT_EQ(view->checks, checks + 1);
    EXPECT_EQ(view->resultsDone, 0);
    EXPECT_NE(dm->m_iNowPlayingState, API_STATE_SUCCESS);
}

// -- Sign-in ------------------------------------------------------------------------------

TEST_F(FetchTest, GuestSignInJoinsTheGroupOfItsPrivilege) {
    viewInScene()->doLoginVexoGuest();
    ASSERT_TRUE(runUntilIdle());
    std::vector<Request> sent = service.requests("account/v1/login/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["servicecode"], "vexo");
    EXPECT_EQ(sent[0].params["useragent"], "UA-test/1.0");
    // Reading a missing key with operator[] would create it with an empty value and let the next
    // check pass, so presence is asserted first.
    ASSERT_EQ(sent[0].params.count("account"), 1u);
    EXPECT_EQ(sent[0].params["account"], "");
    EXPECT_EQ(sent[0].params["password"], "");
    EXPECT_EQ(dm->m_userInfo.strCuId, "C0012345");
    ASSERT_EQ(pushGroups.size(), 1u);
    EXPECT_EQ(pushGroups[0], std::make_pair(std::string("member"), std::string("C0012345")));
}

TEST_F(FetchTest, PrivilegeZeroIsANonMember) {
    std::string answer = fixtureText("login_success.json");
    // Swaps the privilege, four characters with its quotes, in the text of the good answer. The
    // fixture must contain "05" in quotes: otherwise find returns npos and replace throws
    // std::out_of_range.
    answer.replace(answer.find("\"05\""), 4, "\"00\"");
    service.answer("account/v1/login/", answer);
    viewInScene()->doLoginVexoGuest();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(pushGroups.size(), 1u);
    EXPECT_EQ(pushGroups[0].first, "nonmember");
}

TEST_F(FetchTest, RefusedSignInChangesNoGroup) {
    service.answer("account/v1/login/", fixtureText("login_failure.json"));
    viewInScene()->doLoginVexoGuest();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dm->m_userInfo.iUserPrivilege, -1);
    EXPECT_TRUE(pushGroups.empty());
}

TEST_F(FetchTest, MemberSignInFromInsideTheFrameIsHeard) {
    dm->m_userInfo.account = "member@example.com";
    dm->m_userInfo.password = "s3cret";
    stage::Layer* frame = stage::Layer::create();
    scene->addChild(frame);
    ProbeView* view = ProbeView::create();
    // The view is a grandchild of the scene. In the same arrangement the channel list's answer
    // passes the view by, so the two fetches must not share one guard rule.
    frame->addChild(view);
    view->doLoginVexo();
    ASSERT_TRUE(runUntilIdle());
    std::vector<Request> sent = service.requests("account/v1/login/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["account"], "member@example.com");
    EXPECT_EQ(sent[0].params["password"], "s3cret");
    // Guarded by the frame's scene, so the view's result operation ran.
    EXPECT_EQ(pushGroups.size(), 1u);
}

// -- Guard and lifetime -------------------------------------------------------------------

TEST_F(FetchTest, ViewInsideTheFrameLeavesTheAnswerToTheDataManager) {
    stage::Layer* frame = stage::Layer::create();
    scene->addChild(frame);
    ProbeView* view = ProbeView::create();
    frame->addChild(view);
    view->doGetChannelList();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dm->m_vecChannelList.size(), 2u);
    // The view's own handler writes this state. With the view not called it stays at 0, although
    // the data manager has already stored the list.
    EXPECT_EQ(dm->m_iChannelListState, 0);
}

TEST_F(FetchTest, AnswerForADeadViewIsDropped) {
    stage::WeakRef<ProbeView> weak;
    {
        ProbeView* view = viewInScene();
        weak = view;
        view->doGetChannelList();
        view->removeFromParent();
    }
    // The view is autoreleased, so leaving the scene need not destroy it at once. One frame lets
    // the last reference go, and the test stops below if the view is still alive, since a living
    // view would prove nothing about a dropped answer.
    frames(1);
    ASSERT_FALSE(weak);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dm->m_vecChannelList.size(), 2u);
    EXPECT_EQ(dm->m_iChannelListState, 0);
}

}  // namespace
}  // namespace viewtest
