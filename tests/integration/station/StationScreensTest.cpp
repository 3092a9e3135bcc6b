// The video station in vexo-sim against vexo-demo-service: the hot section's rows, a
// detail view playing a single video and series, the movie genres and one genre, the
// free zone, a refused stream request and a station list that keeps failing.
//
// Positions come from the tree dump (world boxes, design points, origin bottom-left).

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Classes/data/SettingsKeys.h"
#include "integration/member/MemberSession.h"
#include "integration/sim/SimSupport.h"

namespace stationtest {
namespace {

using membertest::centreOf;
using membertest::firstOf;
using membertest::ofClass;
using startuptest::parseJson;
using membertest::Point;
using membertest::shown;
using startuptest::readText;
using membertest::withImage;

// Request paths without their query. path() cuts a recorded target to this form before comparing,
// and requestsTo() is asked by the same strings.
constexpr const char* kStreamPath = "/content/streaming/queryurl";
constexpr const char* kVideoPath = "/content/video/query";
constexpr const char* kAuthTokenPath = "/content/application/getauthtoken";
constexpr const char* kShelfPath = "/content/shelf/listVideo";
constexpr const char* kEpisodeVideosPath = "/content/episode/listvideo";
constexpr const char* kTypePath = "/content/type/listVideo";

// A tile of a poster row as the tree shows it.
struct Tile {
    std::string image;    // the sprite's picture
    std::string caption;  // "" when empty
    // Stays false when the cell has no sprite for this column, so a missing tile and a hidden one
    // both read as not visible.
    bool visible = false;
    // Filled only when the sprite is found; check `visible` before tapping here.
    Point centre;
};

// The rows of the table of `viewClass`, top row first: each the tiles tagged 1..3.
std::vector<std::vector<Tile>> posterRows(const Json::Value& tree, const std::string& viewClass) {
    std::vector<std::vector<Tile>> rows;
    // A lookup without a match is told by isObject() being false. The table is searched inside the
    // view found, so a table elsewhere in the scene is not picked up.
    const Json::Value view = firstOf(tree, viewClass);
    const Json::Value table = view.isObject() ? firstOf(view, "TableView") : Json::Value();
    // Empty while the view or its table is missing, which lets the tests poll
    // `!posterRows(...).empty()` to wait for a screen.
    if (!table.isObject()) return rows;
    std::vector<Json::Value> cells = ofClass(table, "TableViewCell");
    // The origin is bottom-left, so the larger y is the higher row. Sorting makes rows[0] the top
    // row whatever order the cells have in the tree.
    std::sort(cells.begin(), cells.end(),
              [](const Json::Value& a, const Json::Value& b) { return a["y"].asDouble() > b["y"].asDouble(); });
    for (const Json::Value& cell : cells) {
        // Always three tiles, so rows[r][0] to rows[r][2] can be indexed even when a cell lacks
        // some of its sprites.
        std::vector<Tile> row(3);
        for (const Json::Value& child : cell["children"]) {
            // Tags 1 to 3 become columns 0 to 2. A child without a tag reads as 0, gives -1 and is
            // skipped below.
            const int k = child["tag"].asInt() - 1;
            if (child["class"] != "Sprite" || k < 0 || k > 2) continue;
            row[static_cast<std::size_t>(k)].image = child["image"].asString();
            row[static_cast<std::size_t>(k)].visible = shown(child);
            row[static_cast<std::size_t>(k)].centre = centreOf(child);
            // The caption's tag follows from the column: 11, 21 and 31 for k = 0, 1 and 2. Other
            // labels under the sprite are passed over.
            for (const Json::Value& part : child["children"])
                if (part["class"] == "Label" && part["tag"].asInt() == 10 * (k + 1) + 1)
                    row[static_cast<std::size_t>(k)].caption = part["text"].asString();
        }
        // A row counts even if all its tiles are hidden, so the number of rows is the number of
        // cells, not a measure of how many posters show.
        rows.push_back(row);
    }
    return rows;
}

// The numbered tiles of the drama grid shown, in row order, and the node of each.
std::map<std::string, Json::Value> gridTiles(const Json::Value& tree) {
    // Keyed by the label's text, so iteration follows the text: "01" to "12" sort as numbers
    // thanks to the leading zero. Two tiles with the same text would leave one entry, the later
    // one, and the size would fall short.
    std::map<std::string, Json::Value> out;
    const Json::Value view = firstOf(tree, "SceneStationSub");
    const Json::Value table = view.isObject() ? firstOf(view, "TableView") : Json::Value();
    if (!table.isObject()) return out;
    // Only shown labels enter the map, so the unused tiles of a partly filled row do not add to
    // its size. The value is the tile, not the label, as the tile is what gets tapped.
    for (const Json::Value& cell : ofClass(table, "TableViewCell"))
        for (const Json::Value& tile : cell["children"])
            for (const Json::Value& label : tile["children"])
                if (label["class"] == "Label" && shown(label)) out[label["text"].asString()] = tile;
    return out;
}

// Rows of the grid with at least one tile shown.
int gridRowsWithTiles(const Json::Value& tree) {
    const Json::Value view = firstOf(tree, "SceneStationSub");
    const Json::Value table = view.isObject() ? firstOf(view, "TableView") : Json::Value();
    int rows = 0;
    if (!table.isObject()) return 0;
    for (const Json::Value& cell : ofClass(table, "TableViewCell")) {
        bool any = false;
        // Any shown child makes the row count; its labels are not looked at.
        for (const Json::Value& tile : cell["children"]) any = any || shown(tile);
        // The bool adds 1 or 0.
        rows += any;
    }
    return rows;
}

// Counts cells whether or not their tiles show, unlike gridRowsWithTiles(). Gives -1 when the view
// or table is missing, so that case differs from a table with no cells.
int cellCount(const Json::Value& tree, const std::string& viewClass) {
    const Json::Value view = firstOf(tree, viewClass);
    const Json::Value table = view.isObject() ? firstOf(view, "TableView") : Json::Value();
    return table.isObject() ? static_cast<int>(ofClass(table, "TableViewCell").size()) : -1;
}

// The raw value of a query parameter, without percent-decoding. An empty value gives "" and a
// missing parameter "<absent>": in "/p?&a=1&b=", b is "" and c is "<absent>". The search includes
// the leading "&", so a name cannot match the tail of a longer one, but a parameter directly after
// "?" is not found; the requests here start with "?&".
std::string query(const std::string& target, const std::string& name) {
    const std::string key = "&" + name + "=";
    const std::size_t at = target.find(key);
    if (at == std::string::npos) return "<absent>";
    const std::size_t from = at + key.size();
    const std::size_t end = target.find('&', from);
    // The last parameter has no "&" after it, and npos then takes the rest of the target.
    return target.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Without a "?" find() gives npos and the whole target comes back.
std::string path(const std::string& target) { return target.substr(0, target.find('?')); }

// The helpers build on each other: startService(), startApp(), openStation(), then openSection()
// or openDetail(). Those that use ASSERT return early on failure without stopping their caller, so
// calls to them are wrapped in ASSERT_NO_FATAL_FAILURE.
class StationScreensTest : public membertest::MemberScreensTest {
protected:
    // The catalogue with the hot shelf cut to its first `videos` videos.
    std::string catalogueWithHotShelf(int videos) {
        // The cut is made in a copy under the test's own directory; the source catalogue stays as
        // it is for the other tests.
        const std::string out = dir + "/catalog";
        // The old copy has to go first: cp -r into an existing directory would put the new one
        // inside it as catalog/catalog, and the stale shelves would stay in use.
        std::system(("rm -rf '" + out + "' && cp -r '" + simtest::sourceDir() + "/service/catalog' '" + out + "'").c_str());
        Json::Value shelves = parseJson(readText(out + "/shelves.json"));
        for (Json::Value& shelf : shelves["shelves"]) {
            if (shelf["code"] != "sh000003") continue;
            Json::Value cut(Json::arrayValue);
            // `videos` must not exceed the shelf's length. Indexing past the end of a non-const
            // JSON array creates null entries, which would end up on the shelf and as "" in
            // hotVideos.
            for (Json::ArrayIndex i = 0; i < static_cast<Json::ArrayIndex>(videos); ++i) cut.append(shelf["videos"][i]);
            // Refilled from the cut list, so the codes match what the service will serve.
            hotVideos.clear();
            for (const Json::Value& v : cut) hotVideos.push_back(v.asString());
            shelf["videos"] = cut;
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to the service.
        std::ofstream(out + "/shelves.json") << shelves.toStyledString();
        return out;
    }

    // The app started with the first-use hints of the live view seen; the station's only
    // when `stationHintSeen`.
    void startApp(bool stationHintSeen = true) {
        // The usual route leaves starting to the base fixture's start(). The other one repeats the
        // steps by hand so that it can choose which hints are stored as seen.
        if (stationHintSeen) {
            ASSERT_NO_FATAL_FAILURE(start());
            return;
        }
        // Only the live view's hint is marked as seen, so the station's own is still due. This has
        // to precede sim.start(), as the app must find the setting when it runs.
        seedSettings({{SettingsKeys::kVexoLiveFirstEnter, SettingsKeys::kFirstEnterDone}});
        std::string error;
        ASSERT_TRUE(sim.start(simArgs(), dir, error)) << error;
        // Runs on in steps of kStep, up to kStartBound, until the main scene is up; tapping before
        // that would reach no menu.
        ASSERT_TRUE(sim.advance(kStartBound, kStep, [&] { return sim.sceneClass() == "VexoSceneMain"; }));
        ASSERT_TRUE(sim.run("wait 1"));
    }

    // The station's hot section, its rows in.
    void openStation() {
        ASSERT_NO_FATAL_FAILURE(openArea("icon_2-off.png"));
        // The rows are the sign that the list has been answered; the simulator's output goes with
        // the failure if they do not come.
        ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneStation").empty(); })) << sim.output();
        ASSERT_TRUE(sim.run("wait 0.5"));
    }

    // A section of the station menu by its picture; the collapsed unit opens the menu first.
    void openSection(const std::string& picture) {
        Json::Value cell = withImage(sim.tree(), "ControlButton", picture);
        // Not shown covers both a button that is absent from the tree and one that is hidden.
        if (!shown(cell)) {
            const Json::Value unit = firstOf(sim.tree(), "VexoSceneMain");
            ASSERT_NO_FATAL_FAILURE(tap({170, 60}, 0.5));
            // A tree is a snapshot, so the button is looked up again: the node read before the
            // menu opened does not hold its present position.
            cell = withImage(sim.tree(), "ControlButton", picture);
        }
        ASSERT_NO_FATAL_FAILURE(tapNode(cell, 0.5));
        ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneStation").empty(); })) << sim.output();
        ASSERT_TRUE(sim.run("wait 0.5"));
    }

    // Taps a tile and waits for the detail view.
    void openDetail(const Tile& tile) {
        // Stops here for a hidden or missing tile, whose centre may be unset, instead of tapping
        // somewhere else and failing later with a less clear message.
        ASSERT_TRUE(tile.visible);
        ASSERT_NO_FATAL_FAILURE(tap(tile.centre, 0.1));
        // Waits for the view only, not for playback; tests follow it with waitForPlays() or with a
        // wait for the message they expect.
        ASSERT_TRUE(until([&] { return view("SceneStationSub").isObject(); })) << sim.output();
    }

    // Waits for at least n play records since the start of the app, then demands exactly n, so a
    // double play already recorded fails. A later one is not seen here, which is why several tests
    // run on for a second or two and check again.
    bool waitForPlays(std::size_t n) {
        return until([&] { return playRecords().size() >= n; }) && playRecords().size() == n;
    }

    // The back button of the top bar, then the fade to the new frame.
    void back() {
        ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Back btn_off.png"), 2.5));
    }

    // The video codes left on the hot shelf, in shelf order, so hotVideos[1] belongs to
    // rows[0][1]. Filled by catalogueWithHotShelf() and empty in the tests that start the service
    // without it.
    std::vector<std::string> hotVideos;
};

// Turns a JSON array into strings for comparison as a whole. A missing or empty array gives no
// elements, which differs from the list holding one "" that some records must carry.
std::vector<std::string> texts(const Json::Value& array) {
    std::vector<std::string> out;
    for (const Json::Value& v : array) out.push_back(v.asString());
    return out;
}

// -- The hot section --------------------------------------------------------------------------

TEST_F(StationScreensTest, FourHotVideosGiveThreeRowsAndTheFirstTouchOnlyDismissesTheHint) {
    // Four videos fill the first row and one tile of the second (4 = 3 + 1), so a full, a partly
    // filled and an empty row can be checked together.
    ASSERT_NO_FATAL_FAILURE(startService({}, catalogueWithHotShelf(4)));
    // Leaves the station's hint unseen; the rest of the test depends on it being up.
    ASSERT_NO_FATAL_FAILURE(startApp(false));
    ASSERT_NO_FATAL_FAILURE(openStation());
    ASSERT_NO_FATAL_FAILURE(shot("hot-four"));
    const auto rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_EQ(rows.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(rows[0][k].caption.empty()) << k;
        // A tile must have a picture other than watermark.png, so a row that merely exists does
        // not pass.
        EXPECT_NE(rows[0][k].image, "watermark.png") << k;
    }
    EXPECT_FALSE(rows[1][0].caption.empty());
    EXPECT_TRUE(rows[1][0].visible);
    // Beyond the fourth video no tile shows: nothing that looks like a poster does nothing.
    for (int k = 1; k < 3; ++k) EXPECT_FALSE(rows[1][k].visible) << k;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(rows[2][k].visible) << k;

    // A fresh install: the hint is up, and the first touch on a poster only takes it away.
    const Json::Value hint = withImage(sim.tree(), "Sprite", "instroction_menu.png");
    ASSERT_TRUE(hint.isObject());
    EXPECT_TRUE(shown(hint));
    // The tap lands on a poster that would open the detail view if the hint were not up. The full
    // second gives a wrongly started view time to appear.
    ASSERT_NO_FATAL_FAILURE(tap(rows[0][0].centre, 1.0));
    // The hint must be gone from the tree, not just hidden.
    EXPECT_FALSE(withImage(sim.tree(), "Sprite", "instroction_menu.png").isObject());
    EXPECT_TRUE(view("SceneStation").isObject());
    EXPECT_FALSE(view("SceneStationSub").isObject());
    // Opening a detail view begins with a request to this path, so none at all means that no entry
    // was even started.
    EXPECT_TRUE(requestsTo(kVideoPath).empty());

    // Row 1, column 1 is index 4, beyond the list: nothing.
    ASSERT_NO_FATAL_FAILURE(tap(rows[1][1].centre, 1.0));
    EXPECT_TRUE(view("SceneStation").isObject());
    EXPECT_TRUE(requestsTo(kVideoPath).empty());
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    // Read after the app has ended: dismissing the hint must also be stored, or it would come up
    // again at the next start.
    EXPECT_EQ(storedValue(SettingsKeys::kVexoStationFirstEnter), SettingsKeys::kFirstEnterDone);
}

// -- A single video ---------------------------------------------------------------------------

TEST_F(StationScreensTest, APosterOpensTheDetailViewWhichPlaysItWithTheDetailRecord) {
    ASSERT_NO_FATAL_FAILURE(startService({}, catalogueWithHotShelf(4)));
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openStation());
    const auto rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_FALSE(rows.empty());
    const std::string name = rows[0][1].caption;
    // Marks where the entry's requests begin, so that those made while starting and opening the
    // station stay out of the chain.
    const std::size_t before = requests().size();
    ASSERT_NO_FATAL_FAILURE(openDetail(rows[0][1]));
    ASSERT_TRUE(waitForPlays(1)) << sim.output();
    // Leaves time for a repeated request or play to turn up before the counts are taken.
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("detail-single"));

    // The requests of the entry, in order, and nothing played twice.
    std::vector<std::string> chain;
    const std::vector<std::string> all = requests();
    for (std::size_t i = before; i < all.size(); ++i) {
        const std::string p = path(all[i]);
        // Other requests, whatever they fetch, may fall in between; only these three kinds have a
        // fixed order.
        if (p == kVideoPath || p == kAuthTokenPath || p == kStreamPath) chain.push_back(all[i]);
    }
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(path(chain[0]), kVideoPath);
    EXPECT_EQ(query(chain[0], "videocode"), hotVideos[1]);
    EXPECT_EQ(path(chain[1]), kAuthTokenPath);
    EXPECT_EQ(path(chain[2]), kStreamPath);
    EXPECT_EQ(query(chain[2], "filekey"), hotVideos[1]);
    EXPECT_EQ(query(chain[2], "mediatype"), "01");
    // Present but empty: query() would give "<absent>" if the parameter were left out.
    EXPECT_EQ(query(chain[2], "channelcode"), "");
    EXPECT_EQ(query(chain[2], "urltype"), "vod");
    EXPECT_EQ(query(chain[2], "bitrate"), "mobileSmil");
    EXPECT_EQ(query(chain[2], "protocol"), "http");
    EXPECT_EQ(query(chain[2], "cuid"), "guest");

    const Json::Value record = playRecords().front();
    EXPECT_EQ(record["VideoName"], name);
    EXPECT_EQ(record["VideoCode"], hotVideos[1]);
    EXPECT_EQ(record["VideoCount"], 0);
    EXPECT_EQ(record["ScaleView"], true);
    EXPECT_EQ(record["OpenVodButton"], false);
    EXPECT_EQ(record["LinkType"], "vod");
    EXPECT_EQ(record["FileType"], "01");
    EXPECT_EQ(record["ChannelCode"], "");
    EXPECT_EQ(record["Protocol"], "http");
    EXPECT_EQ(record["Biterate"], "mobileSmil");
    EXPECT_EQ(record["Cuid"], "guest");
    // Only the part of the address that names the video is checked, so the service's host and port
    // do not matter.
    EXPECT_NE(record["Url"].asString().find("/media/vod/" + hotVideos[1] + "/"), std::string::npos) << record["Url"];
    EXPECT_TRUE(record["Ratio"].isNumeric());
    // A single video carries a list with one empty string, not an empty list.
    EXPECT_EQ(texts(record["VideoFileCode"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(record["VideoFileTitle"]), std::vector<std::string>{""});
    // Every channel, without an extra entry.
    const Json::Value channels = parseJson(readText(simtest::sourceDir() + "/service/catalog/channels.json"))["channels"];
    // Sizes must match exactly, since a trailing blank entry like the one in a series' playlist
    // would be wrong here. It also guards the indexing below.
    ASSERT_EQ(record["ChannelCodeArray"].size(), channels.size());
    for (Json::ArrayIndex i = 0; i < channels.size(); ++i) {
        EXPECT_EQ(record["ChannelCodeArray"][i], channels[i]["code"]) << i;
        EXPECT_EQ(record["ChannelNameArray"][i], channels[i]["name"]) << i;
    }
    // The key itself must be missing; an empty value would fail.
    EXPECT_FALSE(record.isMember("VideoType"));
    // The share texts went to the host: the name twice, the introduction, the fan page.
    const std::vector<Json::Value> shares = hostCalls("setPostParams");
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.back()["args"][0], name);
    EXPECT_EQ(shares.back()["args"][1], name);
    EXPECT_FALSE(shares.back()["args"][2].asString().empty());
    EXPECT_NE(shares.back()["args"][3].asString().find("/fans"), std::string::npos);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

// -- Series ---------------------------------------------------------------------------------

TEST_F(StationScreensTest, ADramaOfTwelveVideosShowsFourGridRowsAndPlaysFromTheEnd) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openStation());
    ASSERT_NO_FATAL_FAILURE(openSection("icon_09-off.png"));
    // The sixth series of the drama section has 12 videos.
    const auto rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_GE(rows.size(), 2u);
    // Pins the tile to the expected series, so a change in the catalogue fails here and not in the
    // numbers below. Row 1, column 2 is index 1 * 3 + 2 = 5, the sixth.
    ASSERT_EQ(rows[1][2].caption, "巷口的麵店");
    ASSERT_NO_FATAL_FAILURE(openDetail(rows[1][2]));
    ASSERT_TRUE(waitForPlays(1)) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("drama-grid"));

    // All four cells exist in the table, but the twelve tiles take up just two of them; the other
    // two show nothing, as gridRowsWithTiles() confirms below.
    EXPECT_EQ(cellCount(sim.tree(), "SceneStationSub"), 4);
    const auto tiles = gridTiles(sim.tree());
    ASSERT_EQ(tiles.size(), 12u);
    EXPECT_TRUE(tiles.count("01") && tiles.count("09") && tiles.count("10") && tiles.count("12"));
    EXPECT_EQ(gridRowsWithTiles(sim.tree()), 2);

    // The episode's list, newest first, as the service gives it.
    const std::vector<std::string> lists = requestsTo(kEpisodeVideosPath);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(query(lists.back(), "episodecode"), "ep0106");
    // The first play is the list's last (oldest) video: part 1.
    Json::Value record = playRecords()[0];
    EXPECT_EQ(record["VideoName"], "巷口的麵店 第1集");
    EXPECT_EQ(record["VideoCount"], 12);
    EXPECT_EQ(record["OpenVodButton"], true);
    EXPECT_EQ(record["ScaleView"], true);
    const std::vector<std::string> titles = texts(record["VideoFileTitle"]);
    // Twelve titles and one empty entry at the end. The list runs from the oldest part, the
    // reverse of the service's order, so part n sits at index n - 1.
    ASSERT_EQ(titles.size(), 13u);
    EXPECT_EQ(titles.front(), "巷口的麵店 第1集");
    EXPECT_EQ(titles[11], "巷口的麵店 第12集");
    EXPECT_EQ(titles.back(), "");
    EXPECT_EQ(record["VideoFileCode"][12], "");
    EXPECT_EQ(record["VideoFileCode"][0], record["VideoCode"]);
    // Kept to prove later that tile "01" asks for the very same file again.
    const std::string firstKey = query(requestsTo(kStreamPath).back(), "filekey");
    EXPECT_EQ(firstKey, record["VideoCode"].asString());

    // Tile "12" plays the list's first (newest) video, tile "01" its last again.
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(tiles.at("12")), 0.1));
    ASSERT_TRUE(waitForPlays(2)) << sim.output();
    record = playRecords()[1];
    EXPECT_EQ(record["VideoName"], "巷口的麵店 第12集");
    // Tile "12" maps to index 11 of the playlist, in line with part n at index n - 1.
    EXPECT_EQ(record["VideoCode"], record["VideoFileCode"][11]);
    EXPECT_EQ(query(requestsTo(kStreamPath).back(), "filekey"), record["VideoCode"].asString());
    // The tree is read afresh, as the view may have changed since the second play began.
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(gridTiles(sim.tree()).at("01")), 0.1));
    ASSERT_TRUE(waitForPlays(3)) << sim.output();
    EXPECT_EQ(playRecords()[2]["VideoName"], "巷口的麵店 第1集");
    EXPECT_EQ(query(requestsTo(kStreamPath).back(), "filekey"), firstKey);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

// The counterpart of the drama test: also a series of twelve, but it starts with the newest part
// and hands the player no playlist.
TEST_F(StationScreensTest, AnEntertainmentEpisodePlaysItsFirstVideoWithTheSingleEmptyPlaylist) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openStation());
    ASSERT_NO_FATAL_FAILURE(openSection("icon_07-off.png"));
    const auto rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows[0][0].caption, "週末大挑戰");
    ASSERT_NO_FATAL_FAILURE(openDetail(rows[0][0]));
    ASSERT_TRUE(waitForPlays(1)) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("entertainment-list"));
    const Json::Value record = playRecords()[0];
    // The newest part first: the series has 12.
    EXPECT_EQ(record["VideoName"], "週末大挑戰 第12集");
    EXPECT_EQ(record["OpenVodButton"], false);
    // The count still covers the whole series although the playlist below holds a single empty
    // entry.
    EXPECT_EQ(record["VideoCount"], 12);
    EXPECT_EQ(texts(record["VideoFileCode"]), std::vector<std::string>{""});
    EXPECT_EQ(texts(record["VideoFileTitle"]), std::vector<std::string>{""});
    // The list: one row per video and an empty one.
    EXPECT_GE(cellCount(sim.tree(), "SceneStationSub"), 1);
    // The row names it as the player does, space included.
    EXPECT_TRUE(membertest::hasShownText(sim.tree(), "週末大挑戰 第12集"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

// -- Movies ---------------------------------------------------------------------------------

TEST_F(StationScreensTest, TheMovieSectionShowsNineGenresAndAGenreItsVideosNewestFirst) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openStation());
    ASSERT_NO_FATAL_FAILURE(openSection("icon_08-off.png"));
    ASSERT_NO_FATAL_FAILURE(shot("movie-genres"));
    auto rows = posterRows(sim.tree(), "SceneStation");
    // Asserted, not just expected, because the loop below indexes three rows.
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::string>> captions = {
        {"強檔電影", "劇情電影", "文藝愛情"}, {"恐怖驚悚", "科幻動作", "喜劇歌舞"}, {"運動青春", "家庭溫馨", "紀錄片"}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rows[r][k].caption, captions[r][k]) << r << "," << k;

    // The genre at row 1, column 1: the science-fiction videos.
    ASSERT_NO_FATAL_FAILURE(tap(rows[1][1].centre, 0.1));
    ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneStationClass").empty(); })) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("genre"));
    EXPECT_TRUE(membertest::hasShownText(sim.tree(), "科幻動作"));
    const std::vector<std::string> typeRequests = requestsTo(kTypePath);
    ASSERT_EQ(typeRequests.size(), 1u);
    // Taken from the app's own request, so the direct query below asks for the same genre without
    // a type code written into the test.
    const std::string typeCode = query(typeRequests[0], "typecode");

    // The genre's videos on the shelf, newest first, as the service dates them.
    std::string expectedFirst;
    {
        // The expected caption comes from the service itself: the test fetches its own token and
        // the same list, and orders the list independently of the app.
        httplib::Client client("127.0.0.1", service.port());
        auto token = client.Get("/content/application/getaccesstoken?&grant_type=authorization_code&client_id=vexo-demo"
                                "&client_secret=demo-secret");
        ASSERT_TRUE(token && token->status == 200);
        // Takes what follows the first "=" in the body.
        const std::string access = token->body.substr(token->body.find('=') + 1);
        // A page of 1000 rows is meant to hold the whole genre at once; with a smaller page the
        // newest video could be missing from the comparison.
        auto list = client.Get(("/content/type/listVideo?&access_token=" + access + "&typecode=" + typeCode +
                                "&devicecode=mobile&start=1&rows=1000")
                                   .c_str());
        ASSERT_TRUE(list && list->status == 200);
        std::vector<std::pair<std::string, std::string>> dated;
        const Json::Value answer = parseJson(list->body);
        for (const Json::Value& v : answer["results"])
            dated.push_back({v["onshelftime"].asString(), v["videoname"].asString()});
        // Compares the dates only, as text, newest first. The stable sort keeps videos with equal
        // dates in the service's order, where comparing whole pairs would order them by name.
        std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        ASSERT_FALSE(dated.empty());
        expectedFirst = dated.front().second;
    }
    rows = posterRows(sim.tree(), "SceneStationClass");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0].caption, expectedFirst);

    // Back: the movie section with its genre grid.
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneStation").empty(); })) << sim.output();
    rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].caption, "強檔電影");
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

// -- The free zone --------------------------------------------------------------------------

TEST_F(StationScreensTest, BackFromAFreeVideoReturnsToTheFreeZoneWithoutAskingForTheShelfAgain) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openArea("icon_5-off.png"));
    ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneFree").empty(); })) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("free-zone"));
    const auto shelfRequests = [&] {
        std::size_t n = 0;
        // The same path serves other shelves too, so only requests for this shelf count; each
        // comparison adds 1 or 0.
        for (const std::string& r : requestsTo(kShelfPath)) n += query(r, "shelfcode") == "sh000001";
        return n;
    };
    EXPECT_EQ(shelfRequests(), 1u);
    // 13 free videos: five rows, the last one hidden.
    auto rows = posterRows(sim.tree(), "SceneFree");
    ASSERT_FALSE(rows.empty());
    const std::string name = rows[0][0].caption;
    ASSERT_NO_FATAL_FAILURE(openDetail(rows[0][0]));
    ASSERT_TRUE(waitForPlays(1)) << sim.output();
    EXPECT_EQ(playRecords()[0]["VideoName"], name);
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneFree").empty(); })) << sim.output();
    EXPECT_FALSE(view("SceneStationSub").isObject());
    // The count is still 1 after the rows have come back, so they were shown without a new request
    // for the shelf.
    EXPECT_EQ(shelfRequests(), 1u);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

// -- Refusals and failures --------------------------------------------------------------------

TEST_F(StationScreensTest, AStreamRefusedForItsAuthTokenIsRenewedAndPlaysOnce) {
    ASSERT_NO_FATAL_FAILURE(startService({}, catalogueWithHotShelf(4)));
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openStation());
    // Set once the station is up, so the refusal meets the stream request of the play.
    ASSERT_TRUE(admin("/admin/fault?refuse=queryurl:EA002:1"));
    const std::size_t before = requests().size();
    const auto rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_NO_FATAL_FAILURE(openDetail(rows[0][0]));
    ASSERT_TRUE(waitForPlays(1)) << sim.output();
    ASSERT_TRUE(sim.run("wait 2"));
    // Checked again after two more seconds: a late second play, from the refused request and its
    // repeat both succeeding, would show here.
    EXPECT_EQ(playRecords().size(), 1u);
    std::vector<std::string> chain;
    const std::vector<std::string> all = requests();
    for (std::size_t i = before; i < all.size(); ++i) {
        const std::string p = path(all[i]);
        if (p == kAuthTokenPath || p == kStreamPath) chain.push_back(p);
    }
    // The entry's renewal, the refused stream, the renewal it causes, the stream again.
    EXPECT_EQ(chain, (std::vector<std::string>{kAuthTokenPath, kStreamPath, kAuthTokenPath, kStreamPath}));
    // The repeated request must still ask for the poster that was tapped.
    EXPECT_EQ(query(requestsTo(kStreamPath).back(), "filekey"), hotVideos[0]);
    // The refusal is dealt with silently, with no message to the user.
    EXPECT_TRUE(ofClass(sim.tree(), "PopUpBox").empty());
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

// The other kind of refusal: code 00002 must end the attempt with a message, whereas EA002 above
// leads to a new token and a second request.
TEST_F(StationScreensTest, AWithdrawnVideoShowsNoWithdrawalMessageButSaysItCannotPlay) {
    ASSERT_NO_FATAL_FAILURE(startService({}, catalogueWithHotShelf(4)));
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(openStation());
    ASSERT_TRUE(admin("/admin/fault?refuse=queryurl:00002:1"));
    const auto rows = posterRows(sim.tree(), "SceneStation");
    ASSERT_NO_FATAL_FAILURE(openDetail(rows[0][0]));
    // Waits for the message box, since no play record will come to wait for.
    ASSERT_TRUE(until([&] { return !ofClass(sim.tree(), "PopUpBox").empty(); })) << sim.output();
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(shot("cannot-play"));
    EXPECT_TRUE(playRecords().empty());
    // The records view's withdrawal message is not this view's.
    EXPECT_TRUE(hostCalls("showAlert").empty());
    EXPECT_EQ(ofClass(sim.tree(), "PopUpBox").size(), 1u);
    EXPECT_TRUE(membertest::hasShownText(sim.tree(), "無法播放"));
    EXPECT_TRUE(ofClass(sim.tree(), "CCLayerLoading").empty());
    // Exactly one request, so this refusal is not followed by a retry.
    EXPECT_EQ(requestsTo(kStreamPath).size(), 1u);
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(StationScreensTest, AFailingStationListIsAskedForAFewTimesAtAGrowingPauseThenATouchRetries) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(startApp());
    // Set before the station is opened. openStation() cannot be used here because it waits for
    // posters, so the two menu taps are made by hand.
    ASSERT_TRUE(admin("/admin/fault?http500=shelf/listVideo"));
    // The request, then repeats 1, 2 and 4 s after each failure: app seconds of each,
    // counted from the tap on the station's icon.
    std::vector<double> at;
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "Circular frame_off base.png"), 0.8));
    // Taken just before the tap on the icon, as the zero of the times below.
    const double start = sim.appTime();
    ASSERT_NO_FATAL_FAILURE(tapNode(withImage(sim.tree(), "ControlButton", "icon_2-off.png"), 0.1));
    // The callback never ends the run, so it lasts the full 30 s. The pauses add up to about 1 + 2
    // + 4 = 7 s, which leaves ample time for an unwanted fifth request to show.
    ASSERT_TRUE(sim.advance(30, 0.1, [&] {
        // Each new request gets the app time of the step that first sees it, so times are good to
        // about 0.1 s.
        const std::size_t n = requestsTo(kShelfPath).size();
        while (at.size() < n) at.push_back(sim.appTime() - start);
        return false;
    }));
    for (double t : at) std::printf("station list request at +%.1f s\n", t);
    ASSERT_EQ(at.size(), 4u) << "the first request and three repeats, no more";
    // The bounds lie 0.1 s below the pauses of 1, 2 and 4 s to allow for that sampling. Only too
    // short a pause fails; there is no upper bound.
    EXPECT_GE(at[1] - at[0], 0.9);
    EXPECT_GE(at[2] - at[1], 1.9);
    EXPECT_GE(at[3] - at[2], 3.9);
    ASSERT_NO_FATAL_FAILURE(shot("station-list-failed"));
    // The box is gone and the view says what happened.
    EXPECT_TRUE(ofClass(sim.tree(), "CCLayerLoading").empty());
    EXPECT_TRUE(membertest::hasShownText(sim.tree(), "暫時無法取得內容\n請輕觸畫面重試"));

    // The service recovers; a touch asks again at once and the posters come.
    ASSERT_TRUE(admin("/admin/fault?http500=off"));
    // A touch in the open area of the view, not on a button, is enough to ask again.
    ASSERT_NO_FATAL_FAILURE(tap({320, 600}, 0.2));
    ASSERT_TRUE(until([&] { return !posterRows(sim.tree(), "SceneStation").empty(); })) << sim.output();
    // The four failed requests and the one from the touch: 4 + 1 = 5.
    EXPECT_EQ(requestsTo(kShelfPath).size(), 5u);
    EXPECT_FALSE(membertest::hasShownText(sim.tree(), "暫時無法取得內容\n請輕觸畫面重試"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

}  // namespace
}  // namespace stationtest
