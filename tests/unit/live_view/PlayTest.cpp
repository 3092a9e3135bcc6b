// Playing a channel: the stream request, the play-parameter record, the token renewals,
// the first-use overlay, push play, and answers that find the view gone.

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/FUtils.h"
#include "Classes/screens/shared/PlayFailureBox.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "engine/base/WeakRef.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "unit/live_view/LiveViewFixture.h"

namespace livetest {
namespace {

// The request's regdevicecode and the record's MacAddress are both compared with this digest, so
// the two have to hash the device's address in the same way.
const std::string kMacHash = FUtils::Codec::md5("00:11:22:33:44:55");

std::string firstUseKey() {
    return stage::UserDefault::getInstance().getStringForKey(SettingsKeys::kVexoLiveFirstEnter);
}

class PlayTest : public LiveViewTest {
protected:
    // Taps the front ball and runs until the view is no longer waiting for an answer.
    void tapFrontBall(VexoNewLiveScene* view) {
        tap(frontBallCentre(view));
        // Both conditions count: the view may be free while an API task is still finishing, and a
        // late one would disturb the counts that follow. A timeout here ends only this helper; the
        // calling test goes on to its own checks.
        ASSERT_TRUE(runUntil([&] { return !view->isBusy() && ApiBaseTaskHelper::GetPendingCount() == 0; }));
    }
    // Returns the record of the one play expected. The checks do not stop the test, because a
    // fatal assertion cannot stand in a function that returns a value. Without a play the result
    // is null, whose fields read as empty, so the caller's comparisons fail instead of reading
    // past the end of `plays`.
    Json::Value onlyPlay() {
        EXPECT_EQ(plays.size(), 1u);
        if (plays.empty()) return Json::Value();
        Json::Value record = parseRecord(plays.front());
        EXPECT_TRUE(record.isObject()) << plays.front();
        return record;
    }
};

// -- The request and the record ---------------------------------------------------------------

TEST_F(PlayTest, TapOnTheFrontBallPlaysTheChannelOnce) {
    dismissInstruction();
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tap(frontBallCentre(view));
    // The tap only sends the request; its answer comes on a later tick. The busy state and the box
    // can therefore be seen here before runUntil lets the answer in.
    EXPECT_TRUE(view->isBusy());
    EXPECT_TRUE(frame->isLoadingBoxShown());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_FALSE(view->isBusy());
    EXPECT_FALSE(frame->isLoadingBoxShown());
    // One opening and one closing, in that order: the box neither flickers nor is closed twice on
    // the way to the play.
    EXPECT_EQ(frame->loadingCalls, (std::vector<bool>{true, false}));

    auto requests = service.requests(kStreamPath);
    ASSERT_EQ(requests.size(), 1u);
    // Not const, because the map's operator[] adds a missing key with an empty value. The two
    // checks for an empty string therefore hold whether the parameter is sent empty or left out.
    std::map<std::string, std::string>& p = requests[0].params;
    EXPECT_EQ(p["access_token"], "first-token");
    EXPECT_EQ(p["devicecode"], "mobile");
    EXPECT_EQ(p["protocol"], "http");
    EXPECT_EQ(p["mediatype"], "");
    EXPECT_EQ(p["filekey"], "");
    EXPECT_EQ(p["channelcode"], "ch000001");
    EXPECT_EQ(p["urltype"], "channel");
    EXPECT_EQ(p["bitrate"], "mobileSmil");
    EXPECT_EQ(p["cuid"], "cu-42");
    EXPECT_EQ(p["regdevicecode"], kMacHash);
    EXPECT_EQ(p["regdevicename"], dm->getApiDeviceName());

    Json::Value record = onlyPlay();
    EXPECT_EQ(record["LinkType"].asString(), "channel");
    EXPECT_EQ(record["ChannelCode"].asString(), "ch000001");
    EXPECT_EQ(record["VideoName"].asString(), "台視");
    EXPECT_EQ(record["VideoCode"].asString(), "");
    EXPECT_EQ(record["Url"].asString(), "http://127.0.0.1/live/stream.m3u8");
    // The answer's ratio is 0.
    EXPECT_DOUBLE_EQ(record["Ratio"].asDouble(), 1.33);
    EXPECT_EQ(record["AccessToken"].asString(), "first-token");
    EXPECT_EQ(record["AuthToken"].asString(), "first-auth");
    EXPECT_EQ(record["ApiDeviceCode"].asString(), "mobile");
    // The record holds the device name URL-encoded, while the request's parameter above is
    // compared with the plain name.
    EXPECT_EQ(record["ApiDeviceName"].asString(), FUtils::Codec::URLEncoded(dm->getApiDeviceName()));
    EXPECT_EQ(record["MacAddress"].asString(), kMacHash);
    EXPECT_EQ(record["Cuid"].asString(), "cu-42");
    EXPECT_EQ(record["Csid"].asString(), "7");
    EXPECT_EQ(record["Protocol"].asString(), "http");
    EXPECT_EQ(record["Biterate"].asString(), "mobileSmil");
    EXPECT_EQ(record["FileType"].asString(), "01");
    EXPECT_EQ(record["VideoType"].asInt(), -1);
    EXPECT_EQ(record["VideoCount"].asInt(), 0);
    EXPECT_EQ(record["Service"].asInt(), 0);
    EXPECT_FALSE(record["ScaleView"].asBool());
    EXPECT_FALSE(record["OpenVodButton"].asBool());
    // With no files the list is one empty string, not an empty array. A list with files ends in
    // the same empty entry, as the next test shows.
    EXPECT_EQ(record["VideoFileCode"], parseRecord("[\"\"]"));
    EXPECT_EQ(record["VideoFileTitle"], parseRecord("[\"\"]"));

    // Every channel, in list order, with its day's guide.
    ASSERT_EQ(record["ChannelCodeArray"].size(), 14u);
    ASSERT_EQ(record["ChannelNameArray"].size(), 14u);
    for (Json::ArrayIndex i = 0; i < 14; ++i) {
        const DataChannelList& channel = dm->m_vecChannelList[i];
        EXPECT_EQ(record["ChannelCodeArray"][i].asString(), channel.channelcode);
        EXPECT_EQ(record["ChannelNameArray"][i].asString(), channel.channelname);
        const Json::Value& programs = record["ChannelProgram"][channel.channelcode];
        // loadChannels gives channels at even indexes the morning guide with nine programmes and
        // those at odd indexes the evening guide with eight. Titles, start times and end times are
        // parallel arrays, so all three must have this length.
        const std::size_t expected = i % 2 == 0 ? 9 : 8;
        ASSERT_EQ(programs.size(), expected) << channel.channelcode;
        EXPECT_EQ(record["ChannelProgramStartTime"][channel.channelcode].size(), expected);
        EXPECT_EQ(record["ChannelProgramEndTime"][channel.channelcode].size(), expected);
    }
    // The lookups in the loop would themselves add a missing channel to `record`, so it is the
    // size checks there that prove each guide present. This count shows that no further channel
    // came along.
    EXPECT_EQ(record["ChannelProgram"].size(), 14u);
    // Index 3 is the fourth programme in all three arrays. The title carries its start cut to
    // hours and minutes, 11:00, while the time arrays keep the seconds, 11:00:00 and 12:30:00.
    EXPECT_EQ(record["ChannelProgram"]["ch000001"][3].asString(), "11:00 ch000001 午間新聞");
    EXPECT_EQ(record["ChannelProgramStartTime"]["ch000001"][3].asString(), "11:00:00");
    EXPECT_EQ(record["ChannelProgramEndTime"]["ch000001"][3].asString(), "12:30:00");
    EXPECT_EQ(record["ChannelProgram"]["ch000002"][0].asString(), "00:00 ch000002 音樂現場");
}

TEST_F(PlayTest, RecordCarriesTheStreamRatioTheFilesAndEmptyGuides) {
    dismissInstruction();
    // Takes the place of the answer set in SetUp, whose ratio of 0 ends up as 1.33 in the record.
    // A ratio the service does give, 1.78 here, has to come through unchanged.
    service.answer(kStreamPath,
                   R"({"status": {"code": "00000"}, "results": [{"url": "http://x/live.m3u8", "ratio": 1.78}]})");
    loadChannels(3);
    // Erased after loadChannels, which files a guide for every channel. A channel without one
    // still gets an entry in the record, holding a single empty string.
    dm->m_mapEpg.erase("ch000002");
    VideoFile file;
    file.filekey = "fk-1";
    file.filename = "第一集";
    dm->m_videoClicked.files = {file};
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tapFrontBall(view);
    Json::Value record = onlyPlay();
    // The margin leaves room for a ratio kept in single precision, which differs from 1.78 by less
    // than 1e-7.
    EXPECT_NEAR(record["Ratio"].asDouble(), 1.78, 1e-6);
    EXPECT_EQ(record["VideoFileCode"], parseRecord(R"(["fk-1", ""])"));
    EXPECT_EQ(record["VideoFileTitle"], parseRecord(R"(["第一集", ""])"));
    EXPECT_EQ(record["ChannelProgram"]["ch000002"], parseRecord("[\"\"]"));
    EXPECT_EQ(record["ChannelProgramStartTime"]["ch000002"], parseRecord("[\"\"]"));
}

TEST_F(PlayTest, TabletBitrateIsAskedForAsMobileButRecordedAsIs) {
    dismissInstruction();
    dm->m_strBitrate = "tabletSmil";
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tapFrontBall(view);
    ASSERT_EQ(service.count(kStreamPath), 1u);
    EXPECT_EQ(service.requests(kStreamPath)[0].params["bitrate"], "mobileSmil");
    EXPECT_EQ(onlyPlay()["Biterate"].asString(), "tabletSmil");
}

TEST_F(PlayTest, TurnedCarouselPlaysTheChannelAtTheFront) {
    dismissInstruction();
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point front = frontBallCentre(view);
    // The drag runs 200 points away from the ball's centre, in ten moves of 10 points to the left.
    // Its 100 points bring the third channel to the front, where a drag of 45 brings the second.
    // Codes count from one, so index 2 is ch000003.
    slowDrag(stage::Point(front.x, front.y + 200), -100, 10);
    ASSERT_EQ(view->getCurrentChannelIndex(), 2);
    tapFrontBall(view);
    EXPECT_EQ(onlyPlay()["ChannelCode"].asString(), "ch000003");
}

TEST_F(PlayTest, DragThatStartedOnTheBallDoesNotPlay) {
    dismissInstruction();
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point front = frontBallCentre(view);
    touchDown(front);
    touchMove(stage::Point(front.x - 45, front.y));
    // Lets the turn finish, so that the second channel's ball stands at the front when the finger
    // comes back and lifts.
    settle();
    // Back toward the start, short of another turn, and up on the new front ball.
    touchMove(stage::Point(front.x - 15, front.y));
    touchUp(stage::Point(front.x - 15, front.y));
    settle();
    EXPECT_EQ(view->getCurrentChannelIndex(), 1);
    EXPECT_FALSE(view->isBusy());
    // The touch went down on one front ball and up near the place of another, yet it turned the
    // carousel in between and so must not count as a tap. The request count would also catch a
    // play that had started and already ended.
    EXPECT_EQ(service.count(kStreamPath), 0u);
}

TEST_F(PlayTest, TouchesAreIgnoredWhileTheStreamIsAskedFor) {
    dismissInstruction();
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point front = frontBallCentre(view);
    tap(front);
    ASSERT_TRUE(view->isBusy());
    // Answers come on later ticks: this drag and tap happen while the request is out.
    touchDown(stage::Point(front.x, front.y + 200));
    touchMove(stage::Point(front.x - 100, front.y + 200));
    touchUp(stage::Point(front.x - 100, front.y + 200));
    tap(front);
    // The same 100 points to the left turn an idle carousel by two channels, so index 0 shows that
    // the drag was dropped and not merely cut short.
    EXPECT_EQ(view->getCurrentChannelIndex(), 0);
    ASSERT_TRUE(runUntil([&] { return !view->isBusy(); }));
    // Counted after the answer has come, so a second request held back until the view was free
    // would show as well.
    EXPECT_EQ(service.count(kStreamPath), 1u);
    EXPECT_EQ(plays.size(), 1u);
}

// The information box a failed play shows on the frame; null when there is none.
PopUpBox* failureBox(const TestFrame* frame) {
    // Only boxes on show count, and the title tells this one from other pop-ups; a box without a
    // title label is passed over. The frame's tree owns the result, so the pointer is good only
    // while the box stays in it.
    for (PopUpBox* box : findAll<PopUpBox>(frame, Visibility::Shown)) {
        const stage::Label* title = box->getTitleLabel();
        if (title && title->getString() == PlayFailureBox::kTitle) return box;
    }
    return nullptr;
}

TEST_F(PlayTest, OtherFailureTellsTheUserOnceClosesTheLoadingBoxAndLeavesTheViewUsable) {
    dismissInstruction();
    // The first request is refused and the second gets a stream, so the same view can fail and
    // then play without being entered again.
    service.answerInTurn(kStreamPath, {fixtureText("stream_refused.json"), fixtureText("live_url.json")});
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tapFrontBall(view);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(frame->isLoadingBoxShown());
    // This refusal is not about a token, so neither token may be renewed for it.
    EXPECT_EQ(service.count(kAccessTokenPath) + service.count(kAuthTokenPath), 0u);
    PopUpBox* box = failureBox(frame.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentLabel()->getString(), PlayFailureBox::kContent);
    EXPECT_EQ(findAll<PopUpBox>(frame.get(), Visibility::Shown).size(), 1u);

    // While the box is up, a tap reaches only the box; closed, the view plays.
    tap(frontBallCentre(view));
    // Half a second gives a request time to go out, had the tap reached the view under the box.
    runFor(0.5);
    EXPECT_EQ(service.count(kStreamPath), 1u);
    // Closes the box through its own callback, as its close button would, before the next tap is
    // made.
    box->closeButtonCallback(nullptr, stage::ControlEvent::TouchUpInside);
    tapFrontBall(view);
    EXPECT_EQ(plays.size(), 1u);
    EXPECT_EQ(failureBox(frame.get()), nullptr);
}

struct FailedStream {
    // Becomes the end of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores only.
    const char* name;
    const char* body;
    int status;
};

// Runs one check over several bad answers: whatever the failure looks like, the user sees one box
// and the view can be used again.
class PlayFailureTest : public PlayTest, public ::testing::WithParamInterface<FailedStream> {};

TEST_P(PlayFailureTest, EndsInOneBoxAndAnUnblockedView) {
    dismissInstruction();
    service.answer(kStreamPath, GetParam().body, GetParam().status);
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tapFrontBall(view);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(view->isBusy());
    EXPECT_FALSE(frame->isLoadingBoxShown());
    EXPECT_NE(failureBox(frame.get()), nullptr);
    EXPECT_EQ(findAll<PopUpBox>(frame.get(), Visibility::Shown).size(), 1u);
    // A failed stream is not asked for again by itself; only another tap would send a second
    // request.
    EXPECT_EQ(service.count(kStreamPath), 1u);
}

// Three of the four answers come with status 200, so the status alone does not tell a failure: the
// second breaks off inside a string, the third is not JSON at all, and the fourth is well formed
// but carries a refusal and no stream.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlayFailureTest,
    ::testing::Values(FailedStream{"ServerError", "Internal Server Error", 500},
                      FailedStream{"CutOffJson", R"({"results": [{"url": "http://127.0.0.1/li)", 200},
                      FailedStream{"ErrorPage", "<html><title>502 Bad Gateway</title></html>", 200},
                      FailedStream{"NoSuchChannel", R"({"status": {"code": "00003", "message": "no channel"}})", 200}),
    [](const ::testing::TestParamInfo<FailedStream>& info) { return std::string(info.param.name); });

TEST_F(PlayTest, ATokenRefusedAgainAndAgainEndsInTheBoxAfterAFewRenewals) {
    dismissInstruction();
    service.answer(kStreamPath, fixtureText("token_expired.json"));
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tap(frontBallCentre(view));
    ASSERT_TRUE(runUntil([&] { return failureBox(frame.get()) != nullptr; }));
    // The box alone does not prove the end. Running until idle and a second longer would bring out
    // a renewal or a request still to come.
    ASSERT_TRUE(runUntilIdle());
    runFor(1);
    EXPECT_EQ(service.count(kAccessTokenPath), static_cast<std::size_t>(VexoNewLiveScene::kMaxRenewalsPerTap));
    // One request for the tap itself and one after each renewal. With a limit of 2, for instance,
    // that would make three requests and two renewals.
    EXPECT_EQ(service.count(kStreamPath), static_cast<std::size_t>(VexoNewLiveScene::kMaxRenewalsPerTap) + 1);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(view->isBusy());
    EXPECT_FALSE(frame->isLoadingBoxShown());
}

// -- Token renewals ---------------------------------------------------------------------------

TEST_F(PlayTest, ExpiredAccessTokenIsRenewedAndThePlayStillHappens) {
    dismissInstruction();
    service.answerInTurn(kStreamPath, {fixtureText("token_expired.json"), fixtureText("live_url.json")});
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tap(frontBallCentre(view));
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    // The play can be recorded while API tasks are still pending, so the requests are counted only
    // once none is left.
    ASSERT_TRUE(runUntil([&] { return ApiBaseTaskHelper::GetPendingCount() == 0; }));

    auto tokenRequests = service.requests(kAccessTokenPath);
    ASSERT_EQ(tokenRequests.size(), 1u);
    EXPECT_EQ(tokenRequests[0].params["grant_type"], "authorization_code");
    EXPECT_EQ(tokenRequests[0].params["client_secret"], "test-secret");
    auto streams = service.requests(kStreamPath);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].params["access_token"], "first-token");
    // The repeated request has to pick up the renewed token, not repeat the parameters of the
    // first one; the channel stays the one that was tapped.
    EXPECT_EQ(streams[1].params["access_token"], "fresh-token");
    EXPECT_EQ(streams[1].params["channelcode"], "ch000001");
    EXPECT_EQ(dm->m_iAccessTokenState, API_STATE_SUCCESS);

    Json::Value record = onlyPlay();
    EXPECT_EQ(record["AccessToken"].asString(), "fresh-token");
    EXPECT_EQ(record["ChannelCode"].asString(), "ch000001");
    EXPECT_FALSE(view->isBusy());
    EXPECT_FALSE(frame->isLoadingBoxShown());
}

TEST_F(PlayTest, ExpiredAuthTokenIsRenewedAndThePlayStillHappens) {
    dismissInstruction();
    service.answerInTurn(kStreamPath, {fixtureText("auth_expired.json"), fixtureText("live_url.json")});
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    tap(frontBallCentre(view));
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    auto tokenRequests = service.requests(kAuthTokenPath);
    ASSERT_EQ(tokenRequests.size(), 1u);
    // The auth token is renewed with the access token still in hand, which is why the access token
    // path below must stay unused.
    EXPECT_EQ(tokenRequests[0].params["access_token"], "first-token");
    EXPECT_EQ(tokenRequests[0].params["usercode"], "cu-42");
    EXPECT_EQ(service.count(kAccessTokenPath), 0u);
    EXPECT_EQ(service.count(kStreamPath), 2u);
    EXPECT_EQ(onlyPlay()["AuthToken"].asString(), "fresh-auth");
}

// A stream that does not come, or the token renewal after a refused one, is given up as a
// tap on its box would: the box closes, the view is free and nothing plays later.
class GiveUpTest : public PlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GiveUpTest, AStreamOrItsTokenRenewalThatDoesNotComeCanBeGivenUp) {
    const bool inRenewal = GetParam();
    dismissInstruction();
    if (inRenewal) service.answer(kStreamPath, fixtureText("token_expired.json"));
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // Held only now, before the tap, so the request goes out and is counted but its answer stays
    // away. In the renewal case the stream path must answer, since its refusal is what starts the
    // renewal.
    if (!inRenewal) service.hold(kStreamPath);
    tap(frontBallCentre(view));
    ASSERT_TRUE(runUntil([&] { return service.count(kStreamPath) == 1; }));
    if (inRenewal) {
        // The refusal comes on a later tick than the request, the renewal after it.
        service.hold(kAccessTokenPath);
        ASSERT_TRUE(runUntil([&] { return service.count(kAccessTokenPath) == 1; }));
    }
    EXPECT_TRUE(view->isBusy());
    ASSERT_TRUE(frame->isLoadingBoxShown());
    // The frame drops this action when the box closes, so it also shows that the box was opened
    // with a way out, not by the plain call.
    ASSERT_TRUE(frame->cancel) << "the box cannot be given up";
    // No frame runs between this call and the two checks after it: giving up has to close the box
    // and free the view at once.
    frame->giveUp();
    EXPECT_FALSE(frame->isLoadingBoxShown());
    EXPECT_FALSE(view->isBusy());
    runFor(1);
    // Still the one request from the tap: giving up during a renewal must also stop the repeated
    // request that would follow it.
    EXPECT_EQ(service.count(kStreamPath), 1u);
    EXPECT_TRUE(plays.empty());
}

INSTANTIATE_TEST_SUITE_P(Waits, GiveUpTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Renewal" : "Stream"; });

// -- First use ----------------------------------------------------------------------------------

TEST_F(PlayTest, FirstEntryShowsTheOverlayAndTheFirstTapAlreadyPlays) {
    // dismissInstruction is left out on purpose, so the stored setting does not yet say that the
    // hints were seen.
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->isInstructionShown());
    EXPECT_EQ(frame->instructionCalls, (std::vector<bool>{true}));
    // The touch's end dismisses the overlay before the tap is judged.
    tapFrontBall(view);
    EXPECT_FALSE(frame->isInstructionShown());
    // The setting is written by the tap itself, so a later entry no longer shows the overlay.
    EXPECT_EQ(firstUseKey(), "done");
    EXPECT_EQ(plays.size(), 1u);
}

TEST_F(PlayTest, OverlayGoesWithTheFirstDragAndNeverReturns) {
    loadChannels(3);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point front = frontBallCentre(view);
    slowDrag(stage::Point(front.x, front.y + 200), -45, 45);
    EXPECT_FALSE(frame->isInstructionShown());
    EXPECT_EQ(firstUseKey(), "done");
    // A later entry asks for no overlay at all.
    frame->removeFromParent(true);
    enterView();
    EXPECT_FALSE(frame->isInstructionShown());
    EXPECT_TRUE(frame->instructionCalls.empty());
}

// -- Push play ----------------------------------------------------------------------------------

TEST_F(PlayTest, PushPlaysTheStoredChannelOnEntry) {
    dismissInstruction();
    loadChannels(14);
    dm->m_bPushPlay = true;
    dm->m_strPushChannelCode = "ch000007";
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // Entering uses up the push. Were the flag left set, the next entry would play the channel
    // again.
    EXPECT_FALSE(dm->m_bPushPlay);
    EXPECT_EQ(view->getCurrentChannelIndex(), 6);
    // The carousel and the guide are laid out around the pushed channel.
    EXPECT_FLOAT_EQ(view->getBall(6)->getScale(), 1.f);
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_EQ(service.requests(kStreamPath)[0].params["channelcode"], "ch000007");
    EXPECT_EQ(onlyPlay()["ChannelCode"].asString(), "ch000007");
    // Index 6 is even, so the pushed channel has the morning guide with its nine rows; the first
    // channel has nine as well, and it is the index and the ball above that tell them apart.
    EXPECT_EQ(view->getTableView()->getNumberOfCells(), 9);
}

TEST_F(PlayTest, PushOfAnUnknownChannelPlaysNothing) {
    dismissInstruction();
    loadChannels(5);
    dm->m_bPushPlay = true;
    dm->m_strPushChannelCode = "ch999999";
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // The flag is cleared even though no channel matches, and the carousel stays at its first
    // channel.
    EXPECT_FALSE(dm->m_bPushPlay);
    EXPECT_EQ(view->getCurrentChannelIndex(), 0);
    EXPECT_FALSE(view->isBusy());
    // Requests and answers need ticks, so ten of them pass before the absence of a request means
    // anything.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(service.count(kStreamPath), 0u);
}

TEST_F(PlayTest, PushOnTheVeryFirstStartDismissesTheOverlayAndPlays) {
    loadChannels(5);
    dm->m_bPushPlay = true;
    dm->m_strPushChannelCode = "ch000003";
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // No tap or drag has happened: the push on its own has to mark the hints as seen and keep the
    // overlay away, before the stream arrives.
    EXPECT_EQ(firstUseKey(), "done");
    EXPECT_FALSE(frame->isInstructionShown());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_EQ(service.requests(kStreamPath)[0].params["channelcode"], "ch000003");
    EXPECT_EQ(onlyPlay()["ChannelCode"].asString(), "ch000003");
}

// -- Answers that find the view gone --------------------------------------------------------------

TEST_F(PlayTest, DestroyedViewReceivesNoAnswer) {
    dismissInstruction();
    loadChannels(6);
    // A weak reference does not keep the view alive and turns empty once it is destroyed, so the
    // test can watch it go without a dangling pointer.
    stage::WeakRef<VexoNewLiveScene> weak(enterView());
    ASSERT_TRUE(weak);
    tap(frontBallCentre(weak.get()));
    ASSERT_TRUE(weak->isBusy());
    // Both an answer and a logo have to be outstanding at this point, or the test would pass
    // without anything arriving late.
    ASSERT_GT(ApiBaseTaskHelper::GetPendingCount(), 0u);
    ASSERT_GT(CCResourceLoader::GetDownloadCount(), 0u) << "a logo is on its way too";

    // The frame and its view go while the stream answer and the logo are on their way.
    frame->removeFromParent(true);
    // The scene and the fixture each hold the frame. Both have to let go, or the view would live
    // on and receive the answer after all.
    frame.reset();
    step();
    EXPECT_FALSE(weak) << "the view is destroyed";
    // Waits until both requests have reached the service and nothing is pending, so the late
    // answers have really come in before the absence of a play is checked.
    ASSERT_TRUE(runUntil([&] {
        return ApiBaseTaskHelper::GetPendingCount() == 0 && CCResourceLoader::GetDownloadCount() == 0 &&
               service.count(kStreamPath) == 1 && service.count(kImagePath) == 1;
    }));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(plays.empty());
}

TEST_F(PlayTest, DestroyedViewReceivesNoRenewedToken) {
    dismissInstruction();
    // A stream stands ready for a second request, so a renewed token that still reached the view
    // would show as a repeated request and a play.
    service.answerInTurn(kStreamPath, {fixtureText("token_expired.json"), fixtureText("live_url.json")});
    loadChannels(3);
    stage::WeakRef<VexoNewLiveScene> weak(enterView());
    ASSERT_TRUE(weak);
    tap(frontBallCentre(weak.get()));
    // Once the renewal is out, the view goes.
    ASSERT_TRUE(runUntil([&] { return service.count(kAccessTokenPath) == 1; }));
    frame->removeFromParent(true);
    frame.reset();
    step();
    EXPECT_FALSE(weak);
    ASSERT_TRUE(runUntil([&] { return ApiBaseTaskHelper::GetPendingCount() == 0; }));
    for (int i = 0; i < 10; ++i) step();
    // The renewal runs to its end without the view, and nothing asks for the stream again on its
    // behalf.
    EXPECT_EQ(service.count(kStreamPath), 1u);
    EXPECT_TRUE(plays.empty());
}

}  // namespace
}  // namespace livetest
