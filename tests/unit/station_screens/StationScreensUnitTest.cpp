// The station's screens inside a real main frame, against the screen tests' service
// stand-in: the cases where a loading box used to stay open, the pushed series that keeps
// its own episode, the repeat after a token renewal naming the chosen video, the guard
// against a second tap and the bounded renewals and list repeats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/FHttpClient.h"
#include "Classes/screens/shared/CataloguePlayFlow.h"
#include "Classes/toolkit/CCLayerLoading.h"
#include "Classes/screens/shared/ListRetry.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/shared/PlayFailureBox.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/screens/shared/PosterGrid.h"
#include "Classes/screens/station/SceneFree.h"
#include "Classes/screens/station/SceneStation.h"
#include "Classes/screens/station/SceneStationClass.h"
#include "Classes/screens/station/SceneStationSub.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "unit/screens/ScreenTest.h"

namespace {

using namespace screentest;
using ContentView = VexoSceneMain::ContentView;

// The scripted service is driven by these paths: a test sets the answer for a path, then counts or
// reads the requests that reached it. A path has to match what the app asks for exactly, or the
// request misses its script and the count stays at zero.
constexpr const char* kShelfPath = "shelf/listVideo";
constexpr const char* kVideoPath = "video/query";
constexpr const char* kStreamPath = "streaming/queryurl";
constexpr const char* kTypePath = "type/listVideo";
constexpr const char* kEpisodesPath = "episodeCategory/listEpisode";
constexpr const char* kEpisodeVideosPath = "episode/listvideo";
constexpr const char* kCategoryVideosPath = "videoCategory/listVideo";
constexpr const char* kNewsImagePath = "type/listImage";
// Fits every stream request whatever its filekey, so the answer does not show which video was
// asked for. Tests read that from the request, through streamKeys().
constexpr const char* kStreamOk = R"({"status":{"code":"00000"},"results":[{"url":"http://127.0.0.1/v.m3u8","ratio":1.5}]})";

// The caller keeps n equal to the number of records, because it is written as both rows and
// numfound and nothing here counts them. list("", 0) gives a successful answer with an empty
// results array, which is a different case from a failed request.
std::string list(const std::string& records, int n) {
    return R"({"status":{"code":"00000"},"start":1,"rows":)" + std::to_string(n) + R"(,"numfound":)" +
           std::to_string(n) + R"(,"results":[)" + records + "]}";
}

// Videos v<first>..v<last>, ordernum i, main file "fk-vI".
std::string videos(int first, int last) {
    // Both ends are included: videos(16, 16) holds the single record v16 with ordernum 16 and file
    // "fk-v16", and reports a count of 16 - 16 + 1 = 1.
    std::string out;
    for (int i = first; i <= last; ++i) {
        const std::string code = "v" + std::to_string(i);
        if (!out.empty()) out += ",";
        out += R"({"videocode":")" + code + R"(","videoname":"Video )" + std::to_string(i) + R"(","ordernum":)" +
               std::to_string(i) + R"(,"files":[{"filekey":"fk-)" + code + R"(","filetype":"01","videocode":")" + code +
               R"("}]})";
    }
    return list(out, last - first + 1);
}

// An answer with a code and no results. The tests use "EA001" and "EA002" for a refusal that leads
// to a token renewal, and codes such as "00004" for a refusal that is final.
std::string status(const std::string& code) { return R"({"status":{"code":")" + code + R"("}})"; }

// Most tests follow one order: fill the data manager's view, section, category and selection
// fields, script the service, and only then create the frame, because building the content view is
// what reads those fields and sends the first requests. Afterwards they look at the boxes, the
// requests sent and the records in plays.
class StationScreensUnitTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would go on to use a data manager that may not be there.
        if (HasFatalFailure()) return;
        dm->m_strAccessToken = "token-1";
        dm->m_userInfo.strCuId = "cu1";
        // The default for every test. A later answer() for the same path takes its place, which is
        // how the refusal tests turn the stream down from the first request on.
        service.answer(kStreamPath, kStreamOk);
    }

    // A main frame building the view of the data manager's view number.
    void showFrame() {
        // The view fields and the answers must be set before this call. ASSERT_NE leaves only this
        // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        frame = VexoSceneMain::create();
        ASSERT_NE(frame, nullptr);
        scene->addChild(frame);
        runUntilIdle();
        runFor(0.3);
    }

    // Also false when there is no frame, so a test that expects false should first have made sure
    // that a frame was created.
    bool loadingBoxShown() const { return frame && frame->getChildByTag(VexoSceneMain::kLoadingBoxTag); }
    // The information boxes over the frame, by title.
    std::vector<std::string> boxTitles() const {
        // A box without a title label is left out, so an empty result means no titled box and not
        // strictly no box.
        std::vector<std::string> out;
        for (PopUpBox* box : findAll<PopUpBox>(frame))
            if (box->getTitleLabel()) out.push_back(box->getTitleLabel()->getString());
        return out;
    }
    // Lists the stream requests of the whole test in the order sent. Showing another frame or
    // clearing plays does not reset it, so a test with two frames expects the keys of both. Single
    // videos are expected by file key ("fk-v2"), parts of a series by video code ("v2").
    std::vector<std::string> streamKeys() const {
        std::vector<std::string> out;
        for (const Request& r : service.requests(kStreamPath)) out.push_back(r.params.at("filekey"));
        return out;
    }
    // Null when the frame holds no detail view. The frame itself is not checked and must exist.
    SceneStationSub* detail() const {
        return dynamic_cast<SceneStationSub*>(frame->getContentView(ContentView::StationSub));
    }
    // The drama grid's tile showing `number`.
    stage::Node* gridTile(const std::string& number) const {
        // The number is a label inside the tile, so the tile is the label's parent. The loop
        // returns on its first match; null means that there is no detail view, no grid or no
        // visible label with that text.
        SceneStationSub* view = detail();
        stage::TableView* table = view ? view->getTableView() : nullptr;
        if (!table) return nullptr;
        for (stage::Label* label : findByText(table, number, Visibility::Shown)) return label->getParent();
        return nullptr;
    }

    // The drama section's episode list, filed as the station left it.
    void fileDramaEpisodes() {
        // Hands the list straight to the data manager's answer handler, so no request is counted.
        // That lets a test expect zero requests for the episode list as proof that the held one
        // was used.
        dm->onListEpisodeByCategoryDone(API_STATE_SUCCESS,
                                        parseJson(list(R"({"episodecode":"ep1","episodename":"Series 1","videocount":3,"order":1},)"
                                                       R"({"episodecode":"ep2","episodename":"Series 2","videocount":12,"order":2},)"
                                                       R"({"episodecode":"ep3","episodename":"Series 3","videocount":5,"order":3})",
                                                       3)),
                                        "drama");
    }

    // The detail view of the drama section's first series, of three videos, is to open.
    void openDramaSeries() {
        // Selection 0 is "ep1", whose videocount of 3 agrees with the three videos answered below.
        // Call this before the frame is created.
        dm->m_iViewIndex = VexoSceneMain::kViewDetail;
        dm->m_iSectionIndex = 11;
        dm->m_strCategoryCode = "drama";
        dm->m_iSelectedIndex = 0;
        fileDramaEpisodes();
        service.answer(kEpisodeVideosPath, videos(1, 3));
    }

    // A category's videos, filed as the station left them.
    void fileCategoryVideos(const std::string& code, const std::string& answer) {
        // Each call adds another category entry, even for a code already present, so call it once
        // per code. The closing assertion also catches a list filed under some other key, since
        // operator[] would then create an empty entry.
        VideoCategory category;
        category.categorycode = code;
        dm->m_vecVideoCategory.push_back(category);
        dm->onListVideoByCategoryDone(API_STATE_SUCCESS, parseJson(answer), code);
        ASSERT_FALSE(dm->m_mapVideoByCategory[code].items.empty());
    }
    // The detail view of one video of a held list is to open, its record answered by code.
    void openHeldVideo(int section, const std::string& category, int selected) {
        // Sets only the selection and the records; the list itself must be filed separately. Each
        // of v1 to v3 gets its own record, so a lookup of the wrong code shows up as the wrong
        // video playing.
        dm->m_iViewIndex = VexoSceneMain::kViewDetail;
        dm->m_iSectionIndex = section;
        dm->m_strCategoryCode = category;
        dm->m_iSelectedIndex = selected;
        for (int i = 1; i <= 3; ++i)
            service.answerWhere(kVideoPath, "videocode", "v" + std::to_string(i), videos(i, i));
    }
    // A new main frame, as after leaving the detail view.
    void showFrameAgain() {
        // The data manager's fields, the scripted answers and the request counts carry over to the
        // new frame. Only plays is emptied, so that waiting for a play cannot be satisfied by one
        // from the old frame.
        frame->removeFromParent();
        plays.clear();
        ASSERT_NO_FATAL_FAILURE(showFrame());
    }
    // Null when the frame shows another view. Like detail(), it needs an existing frame.
    SceneStation* station() const {
        return dynamic_cast<SceneStation*>(frame->getContentView(ContentView::Station));
    }

    // The hot section of `count` videos in a frame, its first-use hints already seen.
    void showHotSection(int count, SceneStation*& view) {
        stage::UserDefault::getInstance().setStringForKey(SettingsKeys::kVexoStationFirstEnter,
                                                          SettingsKeys::kFirstEnterDone);
        dm->m_iViewIndex = VexoSceneMain::kViewStation;
        dm->m_iSectionIndex = 10;
        service.answer(kShelfPath, videos(1, count));
        ASSERT_NO_FATAL_FAILURE(showFrame());
        // The view goes back through a reference parameter because the ASSERT macros can only be
        // used in a function that returns void.
        view = dynamic_cast<SceneStation*>(frame->getContentView(ContentView::Station));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getTableView(), nullptr);
    }

    // A plain pointer that does not keep the frame alive. A test that removes the frame without
    // showing another must set it to null, or loadingBoxShown() would read a removed node.
    VexoSceneMain* frame = nullptr;
};

// -- Tiles ----------------------------------------------------------------------------------

TEST_F(StationScreensUnitTest, ASectionShowsOnlyItsVideosAndAHeldTileShowsPressed) {
    SceneStation* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(showHotSection(4, view));
    // Tiles are collected row by row, so shown keeps the order of the videos. With three columns,
    // shown[3] is Video 4, alone in the second row.
    stage::TableView* table = view->getTableView();
    std::vector<stage::Sprite*> shown;
    for (int row = 0; row < table->getNumberOfCells(); ++row)
        for (int k = 0; k < PosterGrid::kColumns; ++k)
            if (stage::Sprite* tile = PosterGrid::tileAt(table->cellAtIndex(row), k); tile && tile->isVisible())
                shown.push_back(tile);
    // Four videos, four tiles: the rest of the second row and the spare row stay empty.
    ASSERT_EQ(shown.size(), 4u);
    // The section's name in the top bar, and the list between the two bars.
    ASSERT_NE(view->getTopLayer(), nullptr);
    EXPECT_NE(findText(view->getTopLayer(), "熱門", Visibility::Shown), nullptr);
    // This local hides the list() helper for the rest of the test.
    const stage::Rect list = table->getWorldBoundingBox();
    EXPECT_LE(list.getMaxY(), view->getTopLayer()->getWorldBoundingBox().getMinY());
    // The bottom bar takes the lowest 120 units, so the list may start there but not below it.
    EXPECT_GE(list.getMinY(), 120.f);

    // White is the untinted colour, so a tile that differs from white is showing as pressed.
    const stage::Color3B white(255, 255, 255);
    // A drag is no press: the tile lets go as the list moves.
    touchDown(centreOf(shown[3]));
    EXPECT_NE(shown[3]->getColor(), white);
    EXPECT_EQ(shown[0]->getColor(), white);
    touchMove(centreOf(shown[3]) + stage::Point(0, 120));
    EXPECT_EQ(shown[3]->getColor(), white);
    touchUp(centreOf(shown[3]) + stage::Point(0, 120));
    runFor(1);
    // The centre is read again after the second of running, so any movement left over from the
    // drag is already in the position touched.
    touchDown(centreOf(shown[1]));
    EXPECT_NE(shown[1]->getColor(), white);
    touchUp(centreOf(shown[1]));
    EXPECT_EQ(shown[1]->getColor(), white);
}

// -- Back -----------------------------------------------------------------------------------

TEST_F(StationScreensUnitTest, BackByKeyFromADetailLandsOnTheRowsTheUserLeft) {
    // Codes count from 1 and selections from 0: the tile opened below has index 15, which is v16.
    service.answer(kVideoPath, videos(16, 16));
    SceneStation* station = nullptr;
    ASSERT_NO_FATAL_FAILURE(showHotSection(30, station));
    stage::TableView* table = station->getTableView();
    // Scrolled five rows down, the user opens the first poster of the row at the top.
    table->setContentOffset(stage::Point(0, table->minContainerOffset().y + 5 * PosterGrid::kRowHeight), false);
    step();
    // Measured from the offset that shows the first row, not as a raw offset, so it can be
    // compared with the new table that is built on the way back.
    const float down = table->getContentOffset().y - table->minContainerOffset().y;
    // Row 5, column 0, with three tiles to a row: 5 * 3 + 0 = 15, the selection expected after the
    // tap.
    stage::Sprite* tile = PosterGrid::tileAt(table->cellAtIndex(5), 0);
    ASSERT_NE(tile, nullptr);
    tap(centreOf(tile));
    ASSERT_EQ(dm->m_iSelectedIndex, 15);
    // During a transition both scenes can be present, so the wait also asks for the station to be
    // gone before the back key is tried.
    ASSERT_TRUE(runUntil([&] { return inRunningScene<SceneStationSub>() && !inRunningScene<SceneStation>(); }));
    runFor(1);

    // The weak reference does not keep the detail alive, so a non-null value during the fade shows
    // that something else still holds it. It has to be taken before the key is pressed.
    stage::WeakRef<SceneStationSub> leaving(inRunningScene<SceneStationSub>());
    back();
    // Under the fade the detail still shows: no empty frame.
    frames(30);
    ASSERT_NE(leaving.get(), nullptr);
    EXPECT_FALSE(leaving->getChildren().empty());
    EXPECT_NE(leaving->getParent(), nullptr);
    ASSERT_TRUE(runUntil([&] { return !inRunningScene<SceneStationSub>() && inRunningScene<SceneStation>(); }));
    runUntilIdle();
    runFor(0.5);
    // From here on this local hides the back() helper.
    SceneStation* back = inRunningScene<SceneStation>();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getTableView(), nullptr);
    EXPECT_NEAR(back->getTableView()->getContentOffset().y - back->getTableView()->minContainerOffset().y, down, 0.5f);
    EXPECT_EQ(findAll<PopUpBox>(running()).size(), 0u) << "no leave box";
}

// -- The loading box always goes ------------------------------------------------------------

TEST_F(StationScreensUnitTest, APushedVideoMissingFromTheFreshListClosesTheBoxAndSaysSo) {
    // The list will hold only "fk-v1" and "fk-v2", so the pushed "fk-gone" cannot be matched.
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    dm->m_iSectionIndex = 10;
    dm->m_strCategoryCode = "sh000003";
    dm->m_strPushVideoCode = "fk-gone";
    service.answer(kShelfPath, videos(1, 2));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_EQ(service.count(kShelfPath), 1u);
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_EQ(boxTitles(), std::vector<std::string>{SceneStationSub::kNotFoundTitle});
    EXPECT_EQ(service.count(kStreamPath), 0u);

    // A pushed video that is there plays.
    frame->removeFromParent();
    // Empties the list held under "HOT", so that the second frame does not start from videos held
    // there by the first.
    dm->m_mapVideoByCategory["HOT"].clear();
    dm->m_strPushVideoCode = "fk-v2";
    service.answer(kVideoPath, videos(2, 2));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    // The keys cover the whole test, so a single entry also confirms that the missing video led to
    // no stream request.
    EXPECT_EQ(streamKeys(), std::vector<std::string>{"fk-v2"});
    EXPECT_FALSE(loadingBoxShown());
}

TEST_F(StationScreensUnitTest, AClickedVideoWithoutAFileClosesTheBoxAndSaysItCannotPlay) {
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    dm->m_iSectionIndex = 10;
    dm->m_strCategoryCode = "sh000003";
    dm->m_iSelectedIndex = 0;
    dm->onListVideoByShelfDone(API_STATE_SUCCESS, parseJson(videos(1, 1)), "sh000003");
    // The held list gives v1 a file, but its fresh record has none. The record counts here, so no
    // stream is asked for; the file from the held list is used only when the record request itself
    // fails, as a later test shows.
    service.answer(kVideoPath, list(R"({"videocode":"v1","videoname":"Video 1","files":[]})", 1));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_EQ(service.count(kVideoPath), 1u);
    EXPECT_EQ(service.count(kStreamPath), 0u);
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_EQ(boxTitles(), std::vector<std::string>{CataloguePlayFlow::kFailureTitle});
    EXPECT_TRUE(plays.empty());
}

TEST_F(StationScreensUnitTest, AGenreAnsweredWithoutVideosIsAskedOnceClosesTheBoxAndSaysSo) {
    dm->m_iViewIndex = VexoSceneMain::kViewCategory;
    dm->m_strTypeCode = "ty1";
    // The title "Genre 1" comes from this setting, not from the videos' answer, so it can be shown
    // although the answer is empty.
    dm->m_jsonMovieSetting = parseJson(R"({"vexo2":[{"movie":[{"code":"ty1","name":"Genre 1"}]}]})");
    dm->m_iTouchedIndex = 0;
    service.answer(kTypePath, list("", 0));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    // Eight seconds outlast repeats 1, 2 and 4 s apart, 7 s in all, so an empty answer wrongly
    // treated as a failure on that schedule would raise the count.
    runFor(8);
    auto* view = dynamic_cast<SceneStationClass*>(frame->getContentView(ContentView::StationClass));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(service.count(kTypePath), 1u);
    EXPECT_TRUE(view->isRequestDone());
    EXPECT_EQ(view->getTableView(), nullptr);
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_NE(findText(view, SceneStationClass::kEmptyText, Visibility::Shown), nullptr);
    EXPECT_NE(findText(view, "Genre 1"), nullptr);
}

TEST_F(StationScreensUnitTest, AFailingFreeZoneIsAskedAFewTimesThenSaysSoAndATouchAsksAgain) {
    dm->m_iViewIndex = VexoSceneMain::kViewFree;
    service.answer(kShelfPath, "broken", 500);
    ASSERT_NO_FATAL_FAILURE(showFrame());
    auto* view = dynamic_cast<SceneFree*>(frame->getContentView(ContentView::Free));
    ASSERT_NE(view, nullptr);
    // 1 + 3 repeats, 1, 2 and 4 s apart; then nothing more.
    std::vector<double> at;
    const double start = appTime();
    // The condition doubles as the recorder: each look gives the current time to the requests not
    // yet noted. It ends by time alone, and 12 s leaves room after the 7 s of waits for a surplus
    // request to be seen.
    runUntil([&] {
        while (at.size() < service.count(kShelfPath)) at.push_back(appTime() - start);
        return appTime() - start > 12;
    });
    // Fatal, because at[3] is read below and would be out of range with fewer than four entries.
    ASSERT_EQ(at.size(), 1u + ListRetry::kMaxRepeats);
    EXPECT_NEAR(at[1] - at[0], 1, 0.3);
    EXPECT_NEAR(at[2] - at[1], 2, 0.3);
    EXPECT_NEAR(at[3] - at[2], 4, 0.3);
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_TRUE(view->retry().isShowingMessage(view));
    EXPECT_EQ(view->getTableView(), nullptr);

    // The good answer is set before the tap, so the request that the tap causes is the one that
    // succeeds.
    service.answer(kShelfPath, videos(1, 4));
    tap(stage::Point(320, 600));
    ASSERT_TRUE(runUntil([&] { return view->getTableView() != nullptr; }));
    // One first request, three repeats and the one from the tap: 2 + 3 = 5.
    EXPECT_EQ(service.count(kShelfPath), 2u + ListRetry::kMaxRepeats);
    EXPECT_FALSE(view->retry().isShowingMessage(view));
    // Four videos fill one row of three and start a second; the spare row makes it 3 cells.
    EXPECT_EQ(view->getTableView()->getNumberOfCells(), 3);
}

TEST_F(StationScreensUnitTest, AFreeZoneThatNeverAnswersSaysSoAfterTheAnswerWait) {
    dm->m_iViewIndex = VexoSceneMain::kViewFree;
    service.hold(kShelfPath);
    // Not showFrame(): that runs until no task is pending, which a held one never ends.
    frame = VexoSceneMain::create();
    ASSERT_NE(frame, nullptr);
    scene->addChild(frame);
    const double start = appTime();
    ASSERT_TRUE(runUntil([&] { return service.count(kShelfPath) == 1; }));
    auto* view = dynamic_cast<SceneFree*>(frame->getContentView(ContentView::Free));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(loadingBoxShown());
    ASSERT_TRUE(runUntil([&] { return view->retry().isShowingMessage(view); }));
    // The time runs from adding the frame and not from the request, so the margin of a second
    // covers the start-up in between.
    EXPECT_NEAR(appTime() - start, ListRetry::kAnswerWait, 1.0);
    EXPECT_FALSE(loadingBoxShown());
    // Not asked again while the first is out.
    EXPECT_EQ(service.count(kShelfPath), 1u);
}

// -- Series ---------------------------------------------------------------------------------

TEST_F(StationScreensUnitTest, ASeriesOpenedFromAPushKeepsItsOwnEpisodeForTheLayoutAndTitle) {
    // No selection is set, only the episode code, so the series has to be found by "ep2" and not
    // by its place in the list.
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    dm->m_iSectionIndex = 11;
    dm->m_strCategoryCode = "drama";
    dm->m_strEpisodeCode = "ep2";
    service.answer(kEpisodesPath,
                   list(R"({"episodecode":"ep1","episodename":"Series 1","videocount":3,"order":1},)"
                        R"({"episodecode":"ep2","episodename":"Series 2","videocount":12,"order":2})",
                        2));
    service.answer(kEpisodeVideosPath, videos(1, 12));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    SceneStationSub* view = detail();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(service.requests(kEpisodeVideosPath).size(), 1u);
    EXPECT_EQ(service.requests(kEpisodeVideosPath)[0].params.at("episodecode"), "ep2");
    EXPECT_EQ(view->getTileCount(), 12);
    ASSERT_NE(view->getTableView(), nullptr);
    EXPECT_EQ(view->getTableView()->getNumberOfCells(), 4);
    EXPECT_NE(findText(view->getTopLayer(), "Series 2"), nullptr);
    // "Series 1" is the first in the list and would appear if the title were taken from a
    // selection of 0.
    EXPECT_EQ(findText(view->getTopLayer(), "Series 1"), nullptr);
    // A drama plays from the end of its list: the oldest part.
    EXPECT_EQ(streamKeys(), std::vector<std::string>{"v1"});
    const Json::Value record = parseJson(plays.back());
    EXPECT_EQ(record["VideoCount"], 12);
    EXPECT_EQ(record["VideoName"], "Video 1");
}

TEST_F(StationScreensUnitTest, TheRepeatAfterARenewalNamesTheChosenVideoAndASecondTapIsIgnored) {
    openDramaSeries();
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return plays.size() == 1; }));
    ASSERT_EQ(streamKeys(), std::vector<std::string>{"v1"});

    // Tile "02" is the second oldest part; its stream is refused once for the auth token.
    service.answerInTurn(kStreamPath, {status("EA002"), kStreamOk});
    stage::Node* tile = gridTile("02");
    ASSERT_NE(tile, nullptr);
    // Building the frame may already have asked for tokens, so the renewal is counted from here.
    const std::size_t renewals = service.count(kAuthTokenPath);
    tap(centreOf(tile));
    // A second tap while the first is out sends nothing.
    tap(centreOf(tile));
    ASSERT_TRUE(runUntil([&] { return plays.size() == 2; }));
    runUntilIdle();
    // v1 is the opening play, the first v2 is refused and the second is its repeat. A request from
    // the second tap would add a fourth key, and a repeat that forgot the choice would name
    // another video.
    EXPECT_EQ(streamKeys(), (std::vector<std::string>{"v1", "v2", "v2"}));
    EXPECT_EQ(service.count(kAuthTokenPath), renewals + 1);
    const Json::Value record = parseJson(plays.back());
    EXPECT_EQ(record["VideoName"], "Video 2");
    EXPECT_EQ(record["VideoCode"], "v2");
    // The playlist in screen order, oldest first, its empty pair last.
    ASSERT_EQ(record["VideoFileCode"].size(), 4u);
    EXPECT_EQ(record["VideoFileCode"][0], "v1");
    EXPECT_EQ(record["VideoFileCode"][3], "");
    EXPECT_EQ(detail()->getVideoName(), "Video 2");
}

TEST_F(StationScreensUnitTest, TheEpisodePlayingIsMarkedAHeldTileShowsPressedAndTheGridEndsAtTheBottomBar) {
    openDramaSeries();
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return plays.size() == 1; }));
    runUntilIdle();
    stage::TableView* table = detail()->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->getWorldBoundingBox().getMinY(), 120.f) << "under the bottom bar";
    // The first part plays: its tile is marked, the others are not.
    auto colourOf = [&](const char* number) {
        stage::Node* tile = gridTile(number);
        return tile ? tile->getColor() : stage::Color3B();
    };
    const stage::Color3B marked = colourOf("01");
    EXPECT_NE(marked, colourOf("02"));
    EXPECT_EQ(colourOf("02"), colourOf("03"));

    // Held, "03" shows darker; let go, it plays and takes the mark.
    const stage::Color3B rest = colourOf("03");
    touchDown(centreOf(gridTile("03")));
    const stage::Color3B held = colourOf("03");
    EXPECT_LT(held.r, rest.r);
    touchUp(centreOf(gridTile("03")));
    ASSERT_TRUE(runUntil([&] { return plays.size() == 2; }));
    runUntilIdle();
    EXPECT_EQ(colourOf("03"), marked);
    EXPECT_EQ(colourOf("01"), rest);
}

TEST_F(StationScreensUnitTest, AStreamRefusedAgainAndAgainIsRenewedAFewTimesThenTheUserIsTold) {
    openDramaSeries();
    // Replaces the good answer from SetUp, so the very first stream request is refused too, and so
    // is the repeat after each renewal.
    service.answer(kStreamPath, status("EA002"));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    runFor(2);
    runUntilIdle();
    // The first request plus one repeat after each allowed renewal. Without the limit a service
    // that goes on refusing would be asked without end.
    EXPECT_EQ(service.count(kStreamPath), 1u + CataloguePlayFlow::kMaxRenewals);
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_EQ(boxTitles(), std::vector<std::string>{CataloguePlayFlow::kFailureTitle});
    ASSERT_NE(detail(), nullptr);
    // A flow left busy would ignore the next tap, as the guard against a second tap does, and the
    // user could not try again.
    EXPECT_FALSE(detail()->getPlayFlow()->isBusy());
}

TEST_F(StationScreensUnitTest, APlayThatDoesNotComeIsGivenUpByTheBackKeyOrATapOnTheBox) {
    // Both ways out run in one test, so request counts carry over from the first round to the
    // second, while the frame is made anew.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "tap");
        openDramaSeries();
        service.hold(kStreamPath);
        // Not showFrame(): that runs until no task is pending, which a held one never ends.
        frame = VexoSceneMain::create();
        ASSERT_NE(frame, nullptr);
        scene->addChild(frame);
        // In the second round the count already includes the first round's request, so the wait is
        // for one more than this.
        const std::size_t before = service.count(kStreamPath);
        ASSERT_TRUE(runUntil([&] { return service.count(kStreamPath) > before; }));
        ASSERT_NE(detail(), nullptr);
        EXPECT_TRUE(loadingBoxShown());
        EXPECT_TRUE(detail()->getPlayFlow()->isBusy());
        if (byKey) {
            frame->keyBackClicked();
        } else {
            // A quick tap is swallowed; one on a box that has waited gives up.
            tap(stage::Point(320, 568));
            EXPECT_TRUE(loadingBoxShown());
            // The tap before came too early to cancel, as the box still shown confirms. After this
            // wait the same tap is expected to give the play up.
            runFor(CCLayerLoading::kTapCancelAfter);
            tap(stage::Point(320, 568));
        }
        EXPECT_FALSE(loadingBoxShown());
        EXPECT_FALSE(detail()->getPlayFlow()->isBusy());
        // The key gave the play up and did nothing else: no leave box.
        EXPECT_EQ(frame->getLeaveBox(), nullptr);
        // The request was stopped, not left to run out.
        EXPECT_EQ(FHttpClient::getInstance()->getRunningCount(), 0u);
        // Gives a late answer or a delayed message time to appear, so that the two checks below
        // mean more than not yet.
        runFor(1);
        EXPECT_TRUE(plays.empty());
        EXPECT_TRUE(boxTitles().empty());
        frame->removeFromParent(true);
        // The next round's checks must not reach the removed frame through the old pointer.
        frame = nullptr;
    }
}

TEST_F(StationScreensUnitTest, ATokenRenewalForAPlayThatDoesNotComeIsGivenUpByTheBackKey) {
    openDramaSeries();
    service.answer(kStreamPath, status("EA002"));
    frame = VexoSceneMain::create();
    ASSERT_NE(frame, nullptr);
    scene->addChild(frame);
    // The stream's refusal comes on a later tick than its request, and the renewal after it.
    ASSERT_TRUE(runUntil([&] { return service.count(kStreamPath) > 0; }));
    // Held only once the stream request is out, so a token request made earlier, while the frame
    // started up, is still answered. The refusal has not arrived yet, so the count taken next does
    // not include the renewal.
    service.hold(kAuthTokenPath);
    const std::size_t renewals = service.count(kAuthTokenPath);
    ASSERT_TRUE(runUntil([&] { return service.count(kAuthTokenPath) > renewals; }));
    ASSERT_NE(detail(), nullptr);
    EXPECT_TRUE(loadingBoxShown());
    EXPECT_TRUE(detail()->getPlayFlow()->isBusy());
    frame->keyBackClicked();
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_FALSE(detail()->getPlayFlow()->isBusy());
    EXPECT_EQ(frame->getLeaveBox(), nullptr);
    // Taken after giving up: a renewal that still went through would repeat the stream request and
    // raise this number within the next second.
    const std::size_t streams = service.count(kStreamPath);
    runFor(1);
    EXPECT_EQ(service.count(kStreamPath), streams);
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(boxTitles().empty());
}

// -- The video the user chose is the video that plays ---------------------------------------

TEST_F(StationScreensUnitTest, APushedVideoIsLookedUpInTheHeldListAndUsedOnce) {
    ASSERT_NO_FATAL_FAILURE(fileCategoryVideos("concert", videos(1, 3)));
    // Selection 0 is v1 while the push names v3, so the video that plays shows which of the two
    // was followed.
    openHeldVideo(14, "concert", 0);
    dm->m_strPushVideoCode = "fk-v3";
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_EQ(service.count(kCategoryVideosPath), 0u) << "the held list serves";
    EXPECT_EQ(streamKeys(), std::vector<std::string>{"fk-v3"});
    EXPECT_EQ(parseJson(plays.back())["VideoName"], "Video 3");
    // A code left here would override the user's own choice on the next entry.
    EXPECT_TRUE(dm->m_strPushVideoCode.empty());

    // The next entry goes by the selection again.
    dm->m_iSelectedIndex = 0;
    ASSERT_NO_FATAL_FAILURE(showFrameAgain());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_EQ(streamKeys(), (std::vector<std::string>{"fk-v3", "fk-v1"}));
}

TEST_F(StationScreensUnitTest, APushedSeriesIsLookedUpInTheHeldListAndItsEpisodeCodeIsNotKept) {
    fileDramaEpisodes();
    dm->m_iViewIndex = VexoSceneMain::kViewDetail;
    dm->m_iSectionIndex = 11;
    dm->m_strCategoryCode = "drama";
    // Selection 0 is "ep1" and the push names "ep2", so the requested episode code shows which one
    // was followed.
    dm->m_iSelectedIndex = 0;
    dm->m_strPushVideoCode = "fk-v7";
    dm->m_strEpisodeCode = "ep2";
    service.answer(kEpisodeVideosPath, videos(1, 12));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_EQ(service.count(kEpisodesPath), 0u) << "the held list serves";
    ASSERT_EQ(service.count(kEpisodeVideosPath), 1u);
    EXPECT_EQ(service.requests(kEpisodeVideosPath)[0].params.at("episodecode"), "ep2");
    EXPECT_EQ(detail()->getTileCount(), 12);
    EXPECT_TRUE(dm->m_strPushVideoCode.empty());
    EXPECT_TRUE(dm->m_strEpisodeCode.empty());

    // A later push that names no series finds none rather than the last one's.
    dm->m_strPushVideoCode = "fk-v9";
    ASSERT_NO_FATAL_FAILURE(showFrameAgain());
    runUntilIdle();
    // Still the one request from before: falling back to selection 0 would have asked for "ep1"
    // and made it two.
    EXPECT_EQ(service.count(kEpisodeVideosPath), 1u);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(boxTitles(), std::vector<std::string>{SceneStationSub::kNotFoundTitle});
    EXPECT_FALSE(loadingBoxShown());
}

TEST_F(StationScreensUnitTest, AFailedVideoRecordPlaysTheTouchedVideoNotThePreviousOne) {
    dm->onListVideoByShelfDone(API_STATE_SUCCESS, parseJson(videos(1, 2)), "sh000003");
    // The record of the video played before is still the clicked one.
    dm->onGetVideoDone(API_STATE_SUCCESS, parseJson(videos(1, 1)), "v1");
    ASSERT_EQ(dm->m_videoClicked.videocode, "v1");
    openHeldVideo(10, "sh000003", 1);
    // Must come after openHeldVideo, which scripts a good record for v2; this failing answer
    // replaces it.
    service.answerWhere(kVideoPath, "videocode", "v2", "broken", 500);
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    // The record request failed, so the file key can only come from the touched entry of the held
    // list.
    EXPECT_EQ(streamKeys(), std::vector<std::string>{"fk-v2"});
    const Json::Value record = parseJson(plays.back());
    EXPECT_EQ(record["VideoName"], "Video 2");
    EXPECT_EQ(record["VideoCode"], "v2");
}

TEST_F(StationScreensUnitTest, TheMovieSectionsDetailUsesItsHeldListAsTheConcertsDoes) {
    ASSERT_NO_FATAL_FAILURE(fileCategoryVideos("movie", videos(1, 2)));
    // Selection 1 is the second video, v2, so playing the first entry by default would not pass.
    openHeldVideo(12, "movie", 1);
    ASSERT_NO_FATAL_FAILURE(showFrame());
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    EXPECT_EQ(service.count(kEpisodesPath), 0u);
    EXPECT_EQ(streamKeys(), std::vector<std::string>{"fk-v2"});
    EXPECT_TRUE(boxTitles().empty());
}

TEST_F(StationScreensUnitTest, APlayRefusedForAReasonTheServiceGivesSaysThatReason) {
    dm->onListVideoByShelfDone(API_STATE_SUCCESS, parseJson(videos(1, 1)), "sh000003");
    openHeldVideo(10, "sh000003", 0);
    // Only "00004" has a title of its own here; the other two codes share the general failure
    // title.
    const struct {
        const char* code;
        const char* title;
    } cases[] = {
        {"00004", PlayFailureBox::kNotReleasedTitle},
        {"00003", CataloguePlayFlow::kFailureTitle},
        {"00002", CataloguePlayFlow::kFailureTitle},
    };
    // showFrameAgain() removes the present frame, so one must exist before the loop. This one
    // still gets the good stream answer, and its play is cleared before the first case is checked.
    ASSERT_NO_FATAL_FAILURE(showFrame());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        service.answer(kStreamPath, status(c.code));
        ASSERT_NO_FATAL_FAILURE(showFrameAgain());
        runUntilIdle();
        EXPECT_TRUE(plays.empty());
        // Only boxes under the current frame are searched, so a title from the previous case
        // cannot satisfy this one.
        EXPECT_EQ(boxTitles(), std::vector<std::string>{c.title});
        EXPECT_FALSE(loadingBoxShown());
    }
}

// -- The station's sections -----------------------------------------------------------------

TEST_F(StationScreensUnitTest, ASectionWhoseListFailsNeverShowsTheLastSectionsPosters) {
    dm->onListVideoByShelfDone(API_STATE_SUCCESS, parseJson(videos(1, 4)), "sh000003");
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_iSectionIndex = SceneStation::kSectionHot;
    service.answer(kEpisodesPath, "broken", 500);
    ASSERT_NO_FATAL_FAILURE(showFrame());
    SceneStation* view = station();
    ASSERT_NE(view, nullptr);
    // The later checks that "Video 1" is gone would prove nothing if it had not been on screen
    // first.
    ASSERT_NE(findText(view, "Video 1", Visibility::Shown), nullptr);

    // The frame runs the entry again for the drama section the menu chose.
    dm->m_iSectionIndex = 11;
    // Called directly and followed by a check with no time run in between, so the old posters have
    // to go in this very call and not when the new list fails.
    view->onEnterTransitionDidFinish();
    EXPECT_EQ(findText(view, "Video 1", Visibility::Shown), nullptr) << "at once";
    // Long enough for the repeats at 1, 2 and 4 s to be used up, after which the message is due.
    runFor(10);
    ASSERT_TRUE(view->retry().isShowingMessage(view));
    EXPECT_EQ(findText(view, "Video 1", Visibility::Shown), nullptr);
}

TEST_F(StationScreensUnitTest, TheMovieSectionsTouchAfterSpentRenewalsAsksForTheNewsPicturesAgain) {
    dm->m_iViewIndex = VexoSceneMain::kViewStation;
    dm->m_iSectionIndex = SceneStation::kSectionMovie;
    service.answer(kNewsImagePath, status("EA001"));
    ASSERT_NO_FATAL_FAILURE(showFrame());
    SceneStation* view = station();
    ASSERT_NE(view, nullptr);
    runFor(2);
    runUntilIdle();
    ASSERT_TRUE(view->retry().isShowingMessage(view));
    // Taken once the renewals are spent, so that only the request caused by the touch counts as
    // new.
    const std::size_t asked = service.count(kNewsImagePath);

    // Empty but successful: enough to clear the message, with no pictures needed.
    service.answer(kNewsImagePath, list("", 0));
    tap(stage::Point(320, 600));
    runUntilIdle();
    // Exactly one more: the touch repeats the request that had failed, the pictures, and the
    // section's video list is not asked for in its place.
    EXPECT_EQ(service.count(kNewsImagePath), asked + 1);
    EXPECT_EQ(service.count(kCategoryVideosPath), 0u);
    EXPECT_FALSE(view->retry().isShowingMessage(view));
    EXPECT_FALSE(loadingBoxShown());
}

}  // namespace
