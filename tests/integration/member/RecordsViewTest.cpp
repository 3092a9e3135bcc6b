// The favourites and play records against the demo service: the lists in the data
// manager's order, edit mode, one deletion request for the whole selection, the empty-list
// messages and plays, a withdrawn video included.

#include <algorithm>
#include <cmath>

#include "integration/member/MemberSession.h"

namespace membertest {
namespace {

constexpr const char* kDelFavouritesPath = "/content/user/delFavoriteVideoList";
constexpr const char* kDelRecordsPath = "/content/user/delPlayRecordList";
constexpr const char* kStreamPath = "/content/streaming/queryurl";
constexpr const char* kFavouritesIcon = "icon_02-off.png";
constexpr const char* kRecordsIcon = "icon_03-off.png";

// The member's favourites, latest addition first (service/catalog/lists.json).
const std::vector<std::string> kMemberFavourites = {"mv0105", "cc0007", "cc0001", "mv0305", "ep0301e01", "mv0502",
                                                    "mv0103", "mv0303", "mv0901", "mv0201", "mv0207"};
// The member's play records, latest played first.
const std::vector<std::string> kMemberRecords = {"ep0101e03", "mv0603", "ep0301e05", "cc0002",
                                                 "mv0101",    "mv0506", "fr0003"};

// Copied from one reading of the node tree, so it does not follow later changes: after a tap or a
// change of mode the tests call tiles() again. A part that was not found leaves an empty caption
// or a null value.
struct Tile {
    std::string caption;
    Json::Value play, toggle;
};

// Each test drives the app through sim and checks three sides of it: the node tree for what is on
// the screen, requestsTo() for what the service was asked, and hostCalls() or playRecords() for
// what reached the host.
class RecordsViewTest : public MemberScreensTest {
protected:
    // An ASSERT in a helper returns only from that helper, so each step here, and the call in the
    // test itself, is wrapped in ASSERT_NO_FATAL_FAILURE. Without the wrapping a test would go on
    // with a list that never opened.
    void openList(const std::string& account, const std::string& password, const std::string& icon) {
        ASSERT_NO_FATAL_FAILURE(startService());
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(signIn(account, password));
        ASSERT_NO_FATAL_FAILURE(openPersonal(icon));
        // Both conditions are needed: the loading box is also absent before loading starts, so its
        // absence alone does not show that the record view is there.
        ASSERT_TRUE(until([&] { return !loadingBoxShown() && !view("ScenePersonalRecord").isNull(); }))
            << sim.output();
        ASSERT_TRUE(sim.run("wait 0.5"));
    }
    // The shown tiles, top row first, left to right.
    std::vector<Tile> tiles() {
        // Cells of the table carry up to three tiles, told apart by the sprite tags 1 to 3. They
        // are gathered from all the cells first and put in reading order afterwards, so the order
        // of the cells in the tree does not matter.
        std::vector<Json::Value> sprites;
        for (const Json::Value& cell : ofClass(view("ScenePersonalRecord"), "TableViewCell"))
            for (const Json::Value& child : cell["children"])
                if (child["class"] == "Sprite" && shown(child) && child["tag"].asInt() >= 1 && child["tag"].asInt() <= 3)
                    sprites.push_back(child);
        // A larger y is higher on the screen and comes first. Heights that differ by at most 1
        // count as one row, which is then ordered by x: tiles at y 800.4 and 800.0 are neighbours,
        // not two rows.
        std::sort(sprites.begin(), sprites.end(), [](const Json::Value& a, const Json::Value& b) {
            if (std::abs(a["y"].asDouble() - b["y"].asDouble()) > 1) return a["y"].asDouble() > b["y"].asDouble();
            return a["x"].asDouble() < b["x"].asDouble();
        });
        std::vector<Tile> out;
        // The filter goes by the edges of the tile. With y 40 and h 70 the upper edge is at 110,
        // below 120, and the tile is dropped; with y 60 it is at 130 and the tile stays, although
        // its lower part is under the bar.
        for (const Json::Value& s : sprites) {
            // Tiles under the bottom bar or above the window are not on the screen.
            if (s["y"].asDouble() + s["h"].asDouble() < 120 || s["y"].asDouble() > 1136) continue;
            Tile t;
            // The tags of the parts are built from the tag of their tile: for tile 2 the play
            // button is 21, the toggle 22 and the caption 23. Hidden parts are taken too, so a
            // test has to ask shown() to learn which of the two buttons is visible.
            const int k = s["tag"].asInt();
            for (const Json::Value& part : s["children"]) {
                if (part["tag"].asInt() == 10 * k + 3) t.caption = part["text"].asString();
                if (part["tag"].asInt() == 10 * k + 1) t.play = part;
                if (part["tag"].asInt() == 10 * k + 2) t.toggle = part;
            }
            out.push_back(t);
        }
        return out;
    }
    // Takes a new reading on each call, so it can be polled inside until().
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        for (const Tile& t : tiles()) out.push_back(t.caption);
        return out;
    }
    // The expected lists hold video codes while the tiles show names, so codes go through
    // videoName() before the two are compared.
    std::vector<std::string> names(const std::vector<std::string>& codes) {
        std::vector<std::string> out;
        for (const std::string& c : codes) out.push_back(videoName(c));
        return out;
    }
    // The first `n` names of `codes` (what the screen has room for).
    static std::vector<std::string> leading(std::vector<std::string> list, std::size_t n) {
        // Only ever shortens: resizing a list of 7 to 11 would append four empty names. The
        // argument is a copy, so the caller's list keeps its length.
        if (list.size() > n) list.resize(n);
        return list;
    }
    // The main frame's top bar holds the edit and delete buttons.
    Json::Value topBarButton(const std::string& picture) { return withImage(sim.tree(), "ControlButton", picture); }
    void tapEdit() { ASSERT_NO_FATAL_FAILURE(tapNode(topBarButton("Edit btn_off.png"))); }
    std::vector<Json::Value> alerts() { return hostCalls("showAlert"); }
};

TEST_F(RecordsViewTest, FavouritesInOrderTwoSelectedAreDeletedInOneRequestThenTheListComesBackWithoutThem) {
    ASSERT_NO_FATAL_FAILURE(openList("member@vexo.tw", "vexo1234", kFavouritesIcon));
    ASSERT_NO_FATAL_FAILURE(shot("favourites"));
    const std::vector<std::string> all = names(kMemberFavourites);
    std::vector<std::string> seen = captions();
    // The comparison below takes its length from what was seen, and an empty screen would match an
    // empty prefix. The minimum of six keeps it meaningful.
    ASSERT_GE(seen.size(), 6u) << sim.output();
    EXPECT_EQ(seen, leading(all, seen.size()));
    for (const Tile& t : tiles()) {
        EXPECT_TRUE(shown(t.play));
        EXPECT_FALSE(shown(t.toggle));
    }

    // Edit mode: toggles in place of the play buttons; two chosen.
    ASSERT_NO_FATAL_FAILURE(tapEdit());
    ASSERT_TRUE(shown(topBarButton("Delete btn_off.png")));
    // Read again because the tiles from browse mode were copied before the buttons changed places.
    std::vector<Tile> t = tiles();
    for (const Tile& tile : t) {
        EXPECT_FALSE(shown(tile.play));
        EXPECT_EQ(tile.toggle["image"], "X btns OFF.png");
    }
    // The first and third are chosen and the second is left between them, so a toggle that also
    // switched its neighbour would show up in the checks that follow.
    ASSERT_NO_FATAL_FAILURE(tapNode(t[0].toggle));
    ASSERT_NO_FATAL_FAILURE(tapNode(t[2].toggle));
    ASSERT_NO_FATAL_FAILURE(shot("favourites-two-selected"));
    t = tiles();
    EXPECT_EQ(t[0].toggle["image"], "X btns ON.png");
    EXPECT_EQ(t[1].toggle["image"], "X btns OFF.png");
    EXPECT_EQ(t[2].toggle["image"], "X btns ON.png");

    // Delete, then cancel: the selection is gone.
    ASSERT_NO_FATAL_FAILURE(tapNode(topBarButton("Delete btn_off.png")));
    ASSERT_NO_FATAL_FAILURE(shot("favourites-delete-box"));
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Cancel btn_off.png")));
    // Has to be checked before the confirmed deletion further down, since the request log keeps
    // growing through the test.
    EXPECT_TRUE(requestsTo(kDelFavouritesPath).empty());
    ASSERT_NO_FATAL_FAILURE(tapEdit());
    // Cancel has left edit mode as well, which is why the edit button is tapped again before the
    // toggles are looked at.
    for (const Tile& tile : tiles()) EXPECT_EQ(tile.toggle["image"], "X btns OFF.png");

    // Chosen again and confirmed: one request naming both.
    t = tiles();
    ASSERT_NO_FATAL_FAILURE(tapNode(t[0].toggle));
    ASSERT_NO_FATAL_FAILURE(tapNode(t[2].toggle));
    ASSERT_NO_FATAL_FAILURE(tapNode(topBarButton("Delete btn_off.png")));
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Confirm btn_off.png"), 0.2));
    ASSERT_TRUE(until([&] { return !loadingBoxShown(); }));
    ASSERT_TRUE(sim.run("wait 0.5"));
    const std::vector<std::string> deletions = requestsTo(kDelFavouritesPath);
    ASSERT_EQ(deletions.size(), 1u);
    // Both codes travel in one request as repeated parameters, in list order:
    // &videocode=mv0105&videocode=cc0001.
    EXPECT_NE(deletions[0].find("&videocode=" + kMemberFavourites[0] + "&videocode=" + kMemberFavourites[2]),
              std::string::npos)
        << deletions[0];
    std::vector<std::string> left = all;
    // The higher index goes first. Erasing index 0 first would move cc0001 from 2 to 1, and the
    // second erase would then take mv0305 instead.
    left.erase(left.begin() + 2);
    left.erase(left.begin());
    seen = captions();
    EXPECT_EQ(seen, leading(left, seen.size()));
    for (const Tile& tile : tiles()) EXPECT_TRUE(shown(tile.play)) << "back in browse mode";
    ASSERT_NO_FATAL_FAILURE(shot("favourites-after-delete"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    // Ten favourites remain, so the message for an empty list must not appear.
    EXPECT_TRUE(alerts().empty());
}

TEST_F(RecordsViewTest, DeletingTheLastFavouriteShowsTheEmptyListMessage) {
    ASSERT_NO_FATAL_FAILURE(openList("basic@vexo.tw", "basic1234", kFavouritesIcon));
    // The account has a single favourite, so one deletion empties the list; the check also guards
    // the tiles()[0] below.
    ASSERT_EQ(captions().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(tapEdit());
    ASSERT_NO_FATAL_FAILURE(tapNode(tiles()[0].toggle));
    // Two confirms in a row: the second finds nothing left to send.
    ASSERT_NO_FATAL_FAILURE(tapNode(topBarButton("Delete btn_off.png")));
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Confirm btn_off.png"), 0.2));
    ASSERT_TRUE(until([&] { return !loadingBoxShown(); }));
    ASSERT_TRUE(sim.run("wait 0.5"));
    EXPECT_TRUE(captions().empty());
    ASSERT_NO_FATAL_FAILURE(shot("favourites-empty"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    EXPECT_EQ(requestsTo(kDelFavouritesPath).size(), 1u);
    // The host calls are read after sim.finish(), so the exact count of one covers the whole run,
    // the opening of the list included.
    const std::vector<Json::Value> shownAlerts = alerts();
    ASSERT_EQ(shownAlerts.size(), 1u);
    EXPECT_EQ(shownAlerts[0]["args"][0], "我的影片收藏");
    EXPECT_EQ(shownAlerts[0]["args"][1], "目前尚無任何影片收藏");
}

TEST_F(RecordsViewTest, PlayRecordsPlayTheirOwnTileAndAWithdrawnVideoSaysSo) {
    ASSERT_NO_FATAL_FAILURE(openList("member@vexo.tw", "vexo1234", kRecordsIcon));
    ASSERT_NO_FATAL_FAILURE(shot("play-records"));
    const std::vector<std::string> all = names(kMemberRecords);
    std::vector<Tile> t = tiles();
    // All seven records fit on the screen, so the whole list is compared here and not just a
    // prefix as with the favourites. The later uses of t[1] and tiles()[5] rest on this count.
    ASSERT_EQ(t.size(), kMemberRecords.size());
    EXPECT_EQ(captions(), all);

    // The second tile plays itself, once for two taps.
    const std::size_t streams = requestsTo(kStreamPath).size();
    ASSERT_NO_FATAL_FAILURE(tapNode(t[1].play, 0.05));
    // Taps the position remembered from before the first tap, so the second tap needs no new look
    // at the tree and follows at once.
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(t[1].play), 0.05));
    ASSERT_TRUE(until([&] { return !playRecords().empty(); })) << sim.output();
    // Leaves time for a second stream request to appear in the log if the double tap had caused
    // one.
    ASSERT_TRUE(sim.run("wait 0.5"));
    EXPECT_EQ(requestsTo(kStreamPath).size(), streams + 1);
    const Json::Value record = playRecords().back();
    EXPECT_EQ(record["VideoCode"], kMemberRecords[1]);
    EXPECT_EQ(record["VideoName"], all[1]);
    EXPECT_EQ(record["VideoCount"], 0);
    EXPECT_EQ(record["ScaleView"], false);
    EXPECT_EQ(record["OpenVodButton"], false);
    // The codes of the whole list are handed over, followed by one empty entry: seven records give
    // a size of 8, with the empty string at index 7.
    ASSERT_EQ(record["VideoFileCode"].size(), kMemberRecords.size() + 1);
    EXPECT_EQ(record["VideoFileCode"][0], kMemberRecords[0]);
    // The cast picks one overload: a std::size_t converts equally well to the int and the
    // ArrayIndex versions of operator[], and the call would be ambiguous.
    EXPECT_EQ(record["VideoFileCode"][static_cast<Json::ArrayIndex>(kMemberRecords.size())], "");
    EXPECT_EQ(record["VideoFileTitle"][1], all[1]);
    EXPECT_EQ(record["ChannelCodeArray"].size(), 17u) << "every channel of the list";
    EXPECT_NE(requestsTo(kStreamPath).back().find("mobileSmil"), std::string::npos);

    // The withdrawn one (sixth) answers "00002" and says so; nothing is played.
    const std::size_t plays = playRecords().size();
    // Index 5 is mv0506. The number of plays was noted just before, because the earlier play is
    // still in the list and an empty check could not pass.
    ASSERT_NO_FATAL_FAILURE(tapNode(tiles()[5].play, 0.2));
    ASSERT_TRUE(until([&] { return !loadingBoxShown(); }));
    ASSERT_TRUE(sim.run("wait 0.5"));
    EXPECT_EQ(playRecords().size(), plays);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    const std::vector<Json::Value> shownAlerts = alerts();
    ASSERT_EQ(shownAlerts.size(), 1u);
    EXPECT_EQ(shownAlerts[0]["args"][0], "影片已下架");
    EXPECT_EQ(shownAlerts[0]["args"][1], "請編輯刪除此影片");
}

TEST_F(RecordsViewTest, DeletingEveryPlayRecordShowsTheEmptyPlayRecordMessage) {
    ASSERT_NO_FATAL_FAILURE(openList("trial@vexo.tw", "trial1234", kRecordsIcon));
    std::vector<Tile> t = tiles();
    ASSERT_EQ(t.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(tapEdit());
    // The tiles are read again in edit mode, so that the toggles tapped next come from the present
    // tree.
    t = tiles();
    ASSERT_NO_FATAL_FAILURE(tapNode(t[0].toggle));
    ASSERT_NO_FATAL_FAILURE(tapNode(t[1].toggle));
    ASSERT_NO_FATAL_FAILURE(tapNode(topBarButton("Delete btn_off.png")));
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Confirm btn_off.png"), 0.2));
    ASSERT_TRUE(until([&] { return !loadingBoxShown(); }));
    ASSERT_TRUE(sim.run("wait 0.5"));
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    const std::vector<std::string> deletions = requestsTo(kDelRecordsPath);
    ASSERT_EQ(deletions.size(), 1u);
    // The codes follow the order of the tiles, top one first, within a single request.
    EXPECT_NE(deletions[0].find("&videocode=mv0801&videocode=ep0204e01"), std::string::npos) << deletions[0];
    const std::vector<Json::Value> shownAlerts = alerts();
    ASSERT_EQ(shownAlerts.size(), 1u);
    EXPECT_EQ(shownAlerts[0]["args"][0], "我的播放記錄");
    EXPECT_EQ(shownAlerts[0]["args"][1], "目前尚無任何播放記錄");
}

TEST_F(RecordsViewTest, AListThatDoesNotComeIsAskedForAFewTimesThenTheViewSaysSoAndATouchTriesAgain) {
    // The steps of openList() are written out because the fault must be set between signing in and
    // opening the list: sign-in still succeeds and the very first list request fails.
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(signIn("member@vexo.tw", "vexo1234"));
    ASSERT_TRUE(admin("/admin/fault?http500=listFavoriteVideo"));
    ASSERT_NO_FATAL_FAILURE(openPersonal(kFavouritesIcon));
    const char* retry = "暫時無法取得內容\n請輕觸畫面重試";
    ASSERT_TRUE(until([&] { return hasShownText(view("ScenePersonalRecord"), retry); }, 20)) << sim.output();
    EXPECT_FALSE(loadingBoxShown());
    // Four requests in all, counted once the retry text is up: the first one and three repeats.
    EXPECT_EQ(requestsTo("/content/user/listFavoriteVideo").size(), 4u);
    // A view that went on asking by itself would raise the count during this wait.
    ASSERT_TRUE(sim.run("wait 8"));
    EXPECT_EQ(requestsTo("/content/user/listFavoriteVideo").size(), 4u) << "no more without a touch";
    // The fault is lifted before the touch, so the new attempt can succeed and the tiles replace
    // the text.
    ASSERT_TRUE(admin("/admin/fault?http500=off"));
    ASSERT_NO_FATAL_FAILURE(tap({320, 600}, 1.0));
    ASSERT_TRUE(until([&] { return captions().size() >= 6u; })) << sim.output();
    EXPECT_FALSE(hasShownText(view("ScenePersonalRecord"), retry));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

}  // namespace
}  // namespace membertest
