// The first view: the push action that picks it, the video request of a "vod, " push, and
// the mend that gives every other push text the default first view.

#include "Classes/screens/frame/PushAction.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/MenuItemToggle.h"
#include "unit/main_frame/MainFrameFixture.h"

namespace mainframe {
namespace {

using ContentView = VexoSceneMain::ContentView;
using Kind = PushAction::Kind;

// -- Parsing --------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    Kind kind;
    const char* payload;
    // True needs both a kind with a view of its own and a payload that is not empty.
    bool opensView;
};

class PushActionParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PushActionParse, FindsThePrefixAndPayload) {
    const ParseCase& c = GetParam();
    // Parsing works on the text alone, with no frame or stored settings, so these cases need no
    // fixture.
    PushAction action = PushAction::parse(c.text);
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.payload, c.payload);
    EXPECT_EQ(action.opensView(), c.opensView);
}

// The blank is part of the prefix, so "vod," alone is no push. The payload is cut at the prefix
// length from the start of the text: "theme, " has 7 characters, which turns "vod, theme, sh1"
// into "eme, sh1". "play, ch000004" has a payload but still opens no view.
INSTANTIATE_TEST_SUITE_P(
    Texts, PushActionParse,
    ::testing::Values(ParseCase{"theme, sh000123", Kind::Theme, "sh000123", true},
                      ParseCase{"vod, v000701", Kind::Vod, "v000701", true},
                      ParseCase{"p1, ch000004", Kind::PlayChannel, "ch000004", true},
                      ParseCase{"play, ch000004", Kind::Play, "ch000004", false},
                      ParseCase{"p2, x", Kind::P2, "x", false}, ParseCase{"p1, ", Kind::PlayChannel, "", false},
                      ParseCase{"theme, ", Kind::Theme, "", false}, ParseCase{"vod,", Kind::None, "", false},
                      ParseCase{"", Kind::None, "", false}, ParseCase{"hello", Kind::None, "", false},
                      // Both a video and a promotion: the promotion wins.
                      ParseCase{"vod, theme, sh1", Kind::Theme, "eme, sh1", true},
                      // The payload starts behind the prefix's length wherever the prefix is.
                      ParseCase{"x p1, ch1", Kind::PlayChannel, ", ch1", true}));

// -- First view by push text ----------------------------------------------------------------

struct PushCase {
    const char* name;
    const char* text;
    // The view index the frame is opened with; -1 stands for the start, where no view has been
    // chosen yet.
    int presetView;
    ContentView built;
    int view;
    bool pushPlay;
    const char* channel;
    const char* shelf;
    std::size_t toggle;
};

class PushFirstView : public MainFrameTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushFirstView, BuildsOneFirstViewAndErasesThePush) {
    const PushCase& c = GetParam();
    dm->m_iViewIndex = c.presetView;
    // The push has to be stored before the frame is shown, because the frame reads it while it
    // picks its first view.
    storePush(c.text);
    TestFrame* frame = showFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isFirstViewDone());
    // Exactly one entry: building the default view and then replacing it by the pushed one would
    // leave two.
    ASSERT_EQ(frame->made.size(), 1u);
    EXPECT_EQ(frame->made[0], c.built);
    EXPECT_NE(frame->probe(c.built), nullptr);
    EXPECT_EQ(dm->m_iViewIndex, c.view);
    EXPECT_EQ(dm->m_bPushPlay, c.pushPlay);
    EXPECT_EQ(dm->m_strPushChannelCode, c.channel);
    EXPECT_EQ(dm->m_strPushShelfCode, c.shelf);
    EXPECT_EQ(frame->getSectionToggle()->getSelectedIndex(), c.toggle);
    // The more button exists only on the promotion detail, so for the other views the pointer
    // itself has to be null.
    EXPECT_EQ(frame->getMoreButton() != nullptr, c.view == VexoSceneMain::kViewPromoDetail);
    // Acted on once: the next frame finds nothing to do.
    EXPECT_EQ(stored(SettingsKeys::kPushAct), "");
    // The type is checked only when there was a push text; without one the frame has nothing to
    // act on.
    if (*c.text) {
        EXPECT_EQ(stored(SettingsKeys::kPType), "");
    }
    // None of these texts needs the network. A video push with a code does, and has its own test
    // below.
    EXPECT_EQ(ApiBaseTaskHelper::GetPendingCount(), 0u);
}

// A channel push overrides the preset view: opened for view 1, the frame ends on live TV, view 2.
// A known prefix with an empty payload falls back to the default and leaves the channel and shelf
// codes empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, PushFirstView,
    ::testing::Values(
        PushCase{"channel", "p1, ch000007", -1, ContentView::Live, 2, true, "ch000007", "", 0},
        PushCase{"channel_from_station", "p1, ch000007", 1, ContentView::Live, 2, true, "ch000007", "", 0},
        PushCase{"promotion", "theme, sh000042", -1, ContentView::PromoSub, 99, false, "", "sh000042", 2},
        PushCase{"play", "play, ch000007", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"p2", "p2, ", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"p2_with_payload", "p2, something", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"channel_empty", "p1, ", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"promotion_empty", "theme, ", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"video_empty", "vod, ", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"no_prefix", "hello", -1, ContentView::Live, 2, false, "", "", 0},
        PushCase{"none", "", -1, ContentView::Live, 2, false, "", "", 0},
        // A push without a view of its own keeps the view the frame was opened for.
        PushCase{"play_in_free_zone", "play, x", 3, ContentView::Free, 3, false, "", "", 4}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameTest, NextFrameAfterAPromotionPushOpensLiveTv) {
    storePush("theme, sh000042");
    TestFrame* first = showFrame();
    EXPECT_EQ(first->made, std::vector<ContentView>{ContentView::PromoSub});
    first->removeFromParent();
    // The first frame left the promotion detail in the view index. It is set back to the start so
    // that only a push text still stored could bring the promotion up again.
    dm->m_iViewIndex = VexoSceneMain::kViewStart;
    TestFrame* second = showFrame();
    EXPECT_EQ(second->made, std::vector<ContentView>{ContentView::Live});
}

TEST_F(MainFrameTest, FrameHidesThePlayerView) {
    showFrame();
    ASSERT_FALSE(playerVisibility.empty());
    // The first recorded value is checked, so the player view must be hidden from the beginning
    // and not after having been shown.
    EXPECT_FALSE(playerVisibility.front());
}

// -- Video push -----------------------------------------------------------------------------

std::string videoAnswer(const std::string& category, const std::string& extra) {
    // The wanted category comes first and "drama" always follows, so a reader that took the last
    // entry would give section 11 for each case. The extra text goes inside the video object, so
    // it has to be empty or begin with a comma.
    return R"({"status": {"code": "00000"}, "results": [{"videocode": "v9", "videoname": "x",
              "categories": [{"categorycode": ")" +
           category + R"("}, {"categorycode": "drama"}])" + extra + "}]}";
}

struct VideoCase {
    const char* name;
    // The answer the service gives; an empty body means that no answer is set up and the request
    // fails.
    std::string body;
    int section;
    const char* category;
    const char* typeCode;
    const char* episode;
};

class VideoPush : public MainFrameTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoPush, FirstViewWaitsForTheVideo) {
    const VideoCase& c = GetParam();
    // These values mark what was there before the push. They let each case tell a field that was
    // kept from one that was overwritten or cleared.
    dm->m_iSectionIndex = 5;
    dm->m_strCategoryCode = "before";
    dm->m_strTypeCode = "type-before";
    dm->m_strEpisodeCode = "episode-before";
    if (!c.body.empty()) service.answer("video/query", c.body);
    storePush("vod, v9");
    TestFrame* frame = showFrame();
    // Nothing is built yet, although the view index and the video code are already written and the
    // push text is erased. Erasing it before the answer means that the same push is not acted on
    // twice.
    EXPECT_FALSE(frame->isFirstViewDone());
    EXPECT_TRUE(frame->made.empty());
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewDetail);
    EXPECT_EQ(dm->m_strPushVideoCode, "v9");
    EXPECT_EQ(stored(SettingsKeys::kPushAct), "");

    ASSERT_TRUE(runUntil([&] { return frame->isFirstViewDone(); }));
    std::vector<Request> asked = service.requests("video/query");
    // One request per push; the video code in it comes from the payload.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].params["videocode"], "v9");
    EXPECT_EQ(asked[0].params["access_token"], "token-1");
    EXPECT_EQ(asked[0].params["devicecode"], "mobile");

    // The detail is the first and only view, so no default view was put up while the answer was
    // awaited.
    EXPECT_EQ(frame->made, std::vector<ContentView>{ContentView::StationSub});
    EXPECT_EQ(dm->m_iSectionIndex, c.section);
    EXPECT_EQ(dm->m_strCategoryCode, c.category);
    EXPECT_EQ(dm->m_strTypeCode, c.typeCode);
    // The episode code never stays at its earlier value: it comes from the answer or is empty,
    // even if the request failed.
    EXPECT_EQ(dm->m_strEpisodeCode, c.episode);
    EXPECT_EQ(dm->m_iViewIndex, VexoSceneMain::kViewDetail);
}

// Starts with a comma because it is placed behind the categories in the answer. The episode needs
// an entry in despList to be picked, so it has one here.
const std::string kEpisodes =
    R"(, "types": [{"typecode": "t-action"}], "episodes": [{"episodecode": "e-1", "despList": [{"title": "a", "desp": "b"}]}])";

// A movie gives section 97 and is the one category that takes the type code from the answer. An
// unknown category such as "news" is stored but keeps section 5. A readable answer with a wrong
// type clears the category, while a failed or refused request leaves it at "before".
INSTANTIATE_TEST_SUITE_P(
    Answers, VideoPush,
    ::testing::Values(VideoCase{"movie", videoAnswer("movie", kEpisodes), 97, "movie", "t-action", "e-1"},
                      VideoCase{"drama", videoAnswer("drama", kEpisodes), 11, "drama", "type-before", "e-1"},
                      VideoCase{"entertainment", videoAnswer("entertainment", ""), 13, "entertainment", "type-before",
                                ""},
                      VideoCase{"concert", videoAnswer("concert", ""), 14, "concert", "type-before", ""},
                      VideoCase{"anime", videoAnswer("anime", ""), 15, "anime", "type-before", ""},
                      VideoCase{"life", videoAnswer("life", ""), 16, "life", "type-before", ""},
                      VideoCase{"family", videoAnswer("family", ""), 17, "family", "type-before", ""},
                      VideoCase{"other_category", videoAnswer("news", ""), 5, "news", "type-before",
                                ""},
                      // An episode without descriptions picks none, and no earlier push's
                      // episode is kept.
                      VideoCase{"no_descriptions",
                                videoAnswer("drama", R"(, "episodes": [{"episodecode": "e-2", "despList": []}])"), 11,
                                "drama", "type-before", ""},
                      // Wrong types read as nothing.
                      VideoCase{"odd_types",
                                R"({"status": {"code": "00000"}, "results": [{"categories": [{"categorycode": 7}],
                                    "episodes": "none"}]})",
                                5, "", "type-before", ""},
                      // A failed request still builds the detail, with the section as it was.
                      VideoCase{"not_found", "", 5, "before", "type-before", ""},
                      VideoCase{"refused", R"({"status": {"code": "EA001"}})", 5, "before", "type-before",
                                ""}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainframe
