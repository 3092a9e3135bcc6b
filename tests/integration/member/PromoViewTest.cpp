// The promotions and a promotion's detail against the demo service: rows of two shelves,
// hidden tiles that take no touch, a play with the promotion's record, back without a new
// request, pushes, and the paced, bounded repeats of lists that do not come.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "integration/member/MemberSession.h"
#include "integration/sim/SimSupport.h"

namespace membertest {
namespace {

// requestsTo() compares these with the whole path, without the query, so the counts for shelves,
// their videos, single videos and streams stay apart.
constexpr const char* kListShelfPath = "/content/shelfCategory/listShelf";
constexpr const char* kShelfVideosPath = "/content/shelf/listVideo";
constexpr const char* kVideoPath = "/content/video/query";
constexpr const char* kStreamPath = "/content/streaming/queryurl";
constexpr const char* kPromoIcon = "icon_3-off.png";
// The line break belongs to the label's text, and hasShownText() needs the text to match in full.
constexpr const char* kRetryText = "暫時無法取得內容\n請輕觸畫面重試";

class PromoViewTest : public MemberScreensTest {
protected:
    // A copy of the demo catalogue whose promotion category holds its first `n` shelves.
    std::string catalogueWithPromotions(int n) {
        const std::string copy = dir + "/catalog";
        // The target must not exist yet, or cp would put the catalogue inside it as a
        // subdirectory. SetUp() empties the directory, so this works once per test.
        std::system(("cp -r '" + simtest::sourceDir() + "/service/catalog' '" + copy + "'").c_str());
        Json::Value shelves = parseJson(readText(copy + "/shelves.json"));
        for (Json::Value& category : shelves["categories"]) {
            if (category["code"] != "ca000010") continue;
            Json::Value kept(Json::arrayValue);
            // `n` must not exceed the number of shelves in the category: indexing past the end of
            // a non-const array adds null entries, which would then be kept as shelves.
            for (int i = 0; i < n; ++i) kept.append(category["shelves"][i]);
            category["shelves"] = kept;
        }
        std::ofstream(copy + "/shelves.json") << shelves.toStyledString();
        return copy;
    }
    void openPromotions() {
        ASSERT_NO_FATAL_FAILURE(openArea(kPromoIcon));
        // Both conditions are needed. The loading box is also absent before the request begins,
        // and rows alone do not show that loading has ended.
        ASSERT_TRUE(until([&] { return !loadingBoxShown() && !rows().empty(); })) << sim.output();
    }
    // The list's rows, top first: each the two tiles (sprites tagged 1 and 2).
    std::vector<std::vector<Json::Value>> rows() {
        std::vector<Json::Value> cells = ofClass(view("ScenePromo"), "TableViewCell");
        // Sorted by position because later checks address rows by index. y grows upwards, so the
        // top row has the largest y.
        std::sort(cells.begin(), cells.end(),
                  [](const Json::Value& a, const Json::Value& b) { return a["y"].asDouble() > b["y"].asDouble(); });
        std::vector<std::vector<Json::Value>> out;
        for (const Json::Value& cell : cells) {
            // Starts with two nulls, so both indexes can be read even if a tile is missing;
            // shown() then answers false. Tag 1 goes to index 0 and tag 2 to index 1.
            std::vector<Json::Value> tiles(2);
            for (const Json::Value& child : cell["children"]) {
                const int tag = child["tag"].asInt();
                if (child["class"] == "Sprite" && (tag == 1 || tag == 2)) tiles[static_cast<std::size_t>(tag - 1)] = child;
            }
            out.push_back(tiles);
        }
        return out;
    }
    // The detail's shown tiles, top row first, left to right.
    std::vector<Json::Value> detailTiles() {
        // Hidden tiles are kept, so an index stays tied to a place in the grid of three columns:
        // index 5 is the right tile of the second row. Callers check shown() themselves.
        std::vector<Json::Value> out;
        for (const Json::Value& cell : ofClass(view("ScenePromoSub"), "TableViewCell"))
            for (const Json::Value& child : cell["children"])
                if (child["class"] == "Sprite" && child["tag"].asInt() >= 1 && child["tag"].asInt() <= 3)
                    out.push_back(child);
        std::sort(out.begin(), out.end(), [](const Json::Value& a, const Json::Value& b) {
            // Tiles less than about a point apart in height count as one row: y 400.0 and 400.4
            // are ordered by x, while 400 and 250 are ordered by height.
            if (std::abs(a["y"].asDouble() - b["y"].asDouble()) > 1) return a["y"].asDouble() > b["y"].asDouble();
            return a["x"].asDouble() < b["x"].asDouble();
        });
        return out;
    }
    static Json::Value playButtonOf(const Json::Value& tile) { return withImage(tile, "ControlButton", "Play Button.png"); }
    bool detailShown() { return !view("ScenePromoSub").isNull(); }
    void waitForDetail() {
        // The view appears before its videos do, so its presence alone is not enough; the loading
        // box must be gone and tiles must exist as well.
        ASSERT_TRUE(until([&] { return detailShown() && !loadingBoxShown() && !detailTiles().empty(); }))
            << sim.output();
        ASSERT_TRUE(sim.run("wait 0.5"));
    }
};

TEST_F(PromoViewTest, ThreeShelvesGiveThreeRowsAHiddenTileTakesNoTouchAndAShelfOpensItsDetail) {
    ASSERT_NO_FATAL_FAILURE(startService({}, catalogueWithPromotions(3)));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openPromotions());
    ASSERT_NO_FATAL_FAILURE(shot("three-shelves"));
    std::vector<std::vector<Json::Value>> r = rows();
    // The list lies between the top bar and the bottom bar: the spare third row is below
    // the two in view, and empty.
    ASSERT_GE(r.size(), 2u);
    EXPECT_TRUE(shown(r[0][0]) && shown(r[0][1]));
    EXPECT_TRUE(shown(r[1][0]) && !shown(r[1][1]));
    if (r.size() > 2) {
        EXPECT_TRUE(!shown(r[2][0]) && !shown(r[2][1]));
    }
    EXPECT_TRUE(hasShownText(view("ScenePromo"), "驚悚夜未眠"));

    // The hidden tile next to the third shelf: nothing happens.
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(r[1][1]), 1.0));
    EXPECT_FALSE(detailShown());
    EXPECT_TRUE(requestsTo(kShelfVideosPath).empty());
    EXPECT_FALSE(loadingBoxShown());

    // The third shelf opens its detail: banner, name, description, five videos.
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(r[1][0]), 1.2));
    ASSERT_NO_FATAL_FAILURE(waitForDetail());
    ASSERT_NO_FATAL_FAILURE(shot("detail"));
    const std::vector<std::string> videoLists = requestsTo(kShelfVideosPath);
    ASSERT_EQ(videoLists.size(), 1u);
    EXPECT_NE(videoLists[0].find("shelfcode=sh000103&"), std::string::npos) << videoLists[0];
    EXPECT_TRUE(hasShownText(view("ScenePromoSub"), "驚悚夜未眠"));
    const std::vector<Json::Value> tiles = detailTiles();
    // The list ends at the bottom bar: two rows in view, five videos and one hidden tile;
    // the spare row waits below.
    ASSERT_EQ(tiles.size(), 6u) << "five videos, one hidden tile";
    int playable = 0;
    for (const Json::Value& t : tiles) playable += shown(t) && shown(playButtonOf(t));
    EXPECT_EQ(playable, 5);
    // A touch on the hidden sixth tile opens nothing and leaves no loading box.
    ASSERT_FALSE(shown(tiles[5]));
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(tiles[5]), 0.5));
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_TRUE(requestsTo(kVideoPath).empty());

    // The second tile's play button, twice: one video record, one stream request.
    ASSERT_NO_FATAL_FAILURE(tapNode(playButtonOf(tiles[1]), 0.05));
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(playButtonOf(tiles[1])), 0.05));
    ASSERT_TRUE(until([&] { return !playRecords().empty(); })) << sim.output();
    ASSERT_TRUE(sim.run("wait 0.5"));
    EXPECT_EQ(requestsTo(kVideoPath).size(), 1u);
    EXPECT_EQ(requestsTo(kStreamPath).size(), 1u);
    const Json::Value record = playRecords().back();
    EXPECT_EQ(record["VideoCount"], 5);
    ASSERT_EQ(record["VideoFileCode"].size(), 6u);
    ASSERT_EQ(record["VideoFileTitle"].size(), 6u);
    EXPECT_EQ(record["VideoFileCode"][5], "");
    EXPECT_EQ(record["VideoCode"], record["VideoFileCode"][1]);
    EXPECT_EQ(record["VideoName"], record["VideoFileTitle"][1]);
    ASSERT_EQ(record["ChannelCodeArray"].size(), 1u);
    EXPECT_EQ(record["ChannelCodeArray"][0], "");
    EXPECT_EQ(record["ChannelNameArray"][0], "");
    EXPECT_EQ(record["ScaleView"], false);
    EXPECT_EQ(record["OpenVodButton"], false);
    EXPECT_NE(requestsTo(kVideoPath)[0].find("videocode=" + record["VideoCode"].asString()), std::string::npos);

    // The frame's "( more>> )" box shows the shelf's full description.
    const Json::Value more = [&] {
        for (const Json::Value& b : ofClass(sim.tree(), "ControlButton"))
            if (hasShownText(b, "( more>> )")) return b;
        return Json::Value();
    }();
    ASSERT_NO_FATAL_FAILURE(tapNode(more, 0.5));
    ASSERT_NO_FATAL_FAILURE(shot("more-box"));
    EXPECT_TRUE(hasShownText(firstOf(sim.tree(), "PopUpBox"), "驚悚夜未眠"));
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(firstOf(sim.tree(), "PopUpBox"), "ControlButton", "close icon_off.png")));

    // Back: the list again, without a new shelf request.
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Back btn_off.png"), 1.2));
    ASSERT_TRUE(until([&] { return !view("ScenePromo").isNull() && rows().size() >= 2u; }));
    EXPECT_FALSE(detailShown());
    EXPECT_EQ(requestsTo(kListShelfPath).size(), 1u);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(PromoViewTest, APushOpensItsShelfOnAColdStartAndAnUnknownShelfOpensTheFirst) {
    ASSERT_NO_FATAL_FAILURE(startService());
    // The push is handed over before the app has run at all. No icon is touched afterwards, so
    // only the push can have opened the detail.
    ASSERT_NO_FATAL_FAILURE(start("push theme, sh000104"));
    ASSERT_NO_FATAL_FAILURE(waitForDetail());
    ASSERT_NO_FATAL_FAILURE(shot("pushed-shelf"));
    EXPECT_TRUE(hasShownText(view("ScenePromoSub"), "音樂現場"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();

    // A new app against the same service and writable directory, this time with a code the
    // catalogue does not have.
    ASSERT_NO_FATAL_FAILURE(start("push theme, sh999999"));
    ASSERT_NO_FATAL_FAILURE(waitForDetail());
    EXPECT_TRUE(hasShownText(view("ScenePromoSub"), "暑期強檔特輯"));
    // The shelf opened by the first push must not come back in the second run, which shares its
    // directory.
    EXPECT_FALSE(hasShownText(view("ScenePromoSub"), "音樂現場"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(PromoViewTest, ListsThatDoNotComeAreAskedForAFewTimesThenTheViewSaysSoAndATouchTriesAgain) {
    ASSERT_NO_FATAL_FAILURE(startService({"http500=listShelf"}));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openArea(kPromoIcon));
    // Paced repeats: 1 + 2 + 4 s, then the message.
    ASSERT_TRUE(until([&] { return hasShownText(view("ScenePromo"), kRetryText); }, 20)) << sim.output();
    ASSERT_NO_FATAL_FAILURE(shot("promotions-retry"));
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_EQ(requestsTo(kListShelfPath).size(), 4u);
    ASSERT_TRUE(sim.run("wait 10"));
    EXPECT_EQ(requestsTo(kListShelfPath).size(), 4u) << "no more without a touch";
    ASSERT_TRUE(admin("/admin/fault?http500=off"));
    ASSERT_NO_FATAL_FAILURE(tap({320, 600}, 1.0));
    ASSERT_TRUE(until([&] { return rows().size() >= 2u; })) << sim.output();
    EXPECT_FALSE(hasShownText(view("ScenePromo"), kRetryText));

    // A shelf whose videos do not come: the same, in the detail.
    ASSERT_TRUE(admin("/admin/fault?http500=shelf/listVideo"));
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(rows()[0][0]), 1.2));
    ASSERT_TRUE(until([&] { return detailShown() && hasShownText(view("ScenePromoSub"), kRetryText); }, 20))
        << sim.output();
    EXPECT_FALSE(loadingBoxShown());
    EXPECT_EQ(requestsTo(kShelfVideosPath).size(), 4u);
    ASSERT_TRUE(admin("/admin/fault?http500=off"));
    ASSERT_NO_FATAL_FAILURE(tap({320, 600}, 1.0));
    ASSERT_TRUE(until([&] { return !detailTiles().empty(); })) << sim.output();
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

}  // namespace
}  // namespace membertest
