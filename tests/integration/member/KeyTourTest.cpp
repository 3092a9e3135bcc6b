// The demo tour with a remote's keys alone, against vexo-demo-service in vexo-sim: from
// the splash to a channel played, the station's drama section, a series' detail and one
// of its episodes, back to the same row, a promotion, a member signed in from the
// settings (typing into the focused box) and two favourites deleted. Every screen on the
// way names each target it shows.
//
// The test reads the tree dump to decide which key to press next (toward the target it
// wants, by the targets' boxes), but it sends nothing but keys and typed text.

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "integration/member/MemberSession.h"

namespace membertest {
namespace {

bool isTarget(const Json::Value& node) { return node["focusable"].asBool() && shown(node); }

std::vector<Json::Value> targets(const Json::Value& tree) {
    std::vector<Json::Value> out;
    for (const Json::Value& node : all(tree["root"]))
        if (isTarget(node)) out.push_back(node);
    return out;
}

Json::Value focusedIn(const Json::Value& tree) {
    for (const Json::Value& node : targets(tree))
        if (node["focused"].asBool()) return node;
    return Json::Value();
}

bool labelled(const Json::Value& node, const std::string& label) { return node["label"].asString() == label; }

class KeyTourTest : public MemberScreensTest {
protected:
    // One key, then `wait` seconds of app time.
    void key(const std::string& name, double wait = 0.3) {
        ASSERT_TRUE(sim.run("key " + name + "\nwait " + std::to_string(wait))) << sim.output();
    }

    Json::Value focused() { return focusedIn(sim.tree()); }

    // Direction keys toward the nearest shown target that `wanted` accepts, until it has
    // the focus; false when none is shown or the keys cannot get there. From each target
    // the key along the larger distance goes first; a key that was already tried from
    // there (the focus went round in a circle) gives way to the next one.
    bool reach(const std::function<bool(const Json::Value&)>& wanted) {
        std::set<std::string> tried;
        // A watchdog, not a budget: the guide of a whole day may lie between two targets.
        for (int keys = 0; keys < 120; ++keys) {
            const Json::Value now = focused();
            if (now.isObject() && wanted(now)) return true;
            if (!now.isObject()) return false;
            const Point from = centreOf(now);
            Json::Value goal;
            double best = 0;
            for (const Json::Value& t : targets(sim.tree())) {
                if (!wanted(t)) continue;
                const Point p = centreOf(t);
                const double d = std::hypot(p.x - from.x, p.y - from.y);
                if (goal.isNull() || d < best) {
                    goal = t;
                    best = d;
                }
            }
            if (goal.isNull()) return false;
            const Point to = centreOf(goal);
            const std::string vertical = to.y > from.y ? "up" : "down";
            const std::string across = to.x < from.x ? "left" : "right";
            const bool upDownFirst = std::fabs(to.y - from.y) > std::fabs(to.x - from.x);
            const std::string order[] = {upDownFirst ? vertical : across, upDownFirst ? across : vertical,
                                         vertical == "up" ? "down" : "up", across == "left" ? "right" : "left"};
            const std::string here = now["label"].asString() + "@" + now["x"].asString() + "," + now["y"].asString();
            std::string direction;
            for (const std::string& d : order) {
                if (tried.insert(here + ">" + d).second) {
                    direction = d;
                    break;
                }
            }
            if (direction.empty()) return false;
            key(direction, 0.2);
        }
        return false;
    }
    bool reach(const std::string& label) {
        return reach([&](const Json::Value& t) { return labelled(t, label); });
    }
    // The focus to the target of `label`, then OK.
    void press(const std::string& label, double wait = 0.5) {
        ASSERT_TRUE(reach(label)) << "cannot reach " << label << " from " << focused()["label"] << "\n"
                                  << sim.output();
        ASSERT_NO_FATAL_FAILURE(key("enter", wait));
    }
    // The main button, then an area's icon on the ring.
    void openArea(const std::string& label) {
        ASSERT_NO_FATAL_FAILURE(press("主選單", 0.8));
        ASSERT_NO_FATAL_FAILURE(press(label, 1.2));
    }

    // Every target on screen says what it is.
    void expectLabelled(const std::string& screen) {
        const std::vector<Json::Value> shownTargets = targets(sim.tree());
        EXPECT_FALSE(shownTargets.empty()) << screen;
        for (const Json::Value& t : shownTargets)
            EXPECT_FALSE(t["label"].asString().empty())
                << screen << ": a " << t["class"] << " at (" << t["x"] << ", " << t["y"] << ") " << t["image"];
    }

    // Tiles of the poster grid shown in `view` (sprites that are targets).
    std::vector<Json::Value> tiles(const Json::Value& view) {
        std::vector<Json::Value> out;
        for (const Json::Value& node : all(view))
            if (node["class"] == "Sprite" && isTarget(node)) out.push_back(node);
        return out;
    }
};

TEST_F(KeyTourTest, TheDemoTourByKeysAlone) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(until([&] { return shown(view("VexoNewLiveScene")) && focused().isObject(); })) << sim.output();

    // Live TV: the focus starts on the front ball; right turns the carousel, OK plays.
    const std::string firstChannel = focused()["label"].asString();
    EXPECT_FALSE(firstChannel.empty());
    ASSERT_NO_FATAL_FAILURE(key("right"));  // shows the ring
    ASSERT_NO_FATAL_FAILURE(shot("live-ring"));
    ASSERT_NO_FATAL_FAILURE(key("right", 0.5));
    const std::string secondChannel = focused()["label"].asString();
    EXPECT_NE(secondChannel, firstChannel);
    ASSERT_NO_FATAL_FAILURE(expectLabelled("live"));
    ASSERT_NO_FATAL_FAILURE(key("enter"));
    ASSERT_TRUE(until([&] { return playRecords().size() == 1; })) << sim.output();
    EXPECT_EQ(playRecords()[0]["ChannelCode"], "ch000002");

    // The station, its drama section, a series in the second row and its first episode.
    ASSERT_NO_FATAL_FAILURE(press("主選單", 0.8));
    ASSERT_NO_FATAL_FAILURE(expectLabelled("menu ring"));
    ASSERT_NO_FATAL_FAILURE(press("影音", 1.2));
    ASSERT_TRUE(until([&] { return !tiles(view("SceneStation")).empty(); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("station"));
    ASSERT_NO_FATAL_FAILURE(press("戲劇", 1.5));
    ASSERT_TRUE(until([&] { return !tiles(view("SceneStation")).empty(); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(shot("drama"));
    // Up from the menu to the nearest poster, then one row further up.
    ASSERT_TRUE(reach([](const Json::Value& t) { return t["class"] == "Sprite"; }));
    ASSERT_NO_FATAL_FAILURE(key("up"));
    const Json::Value series = focused();
    ASSERT_EQ(series["class"], "Sprite") << series["label"];
    const std::string seriesName = series["label"].asString();
    ASSERT_NO_FATAL_FAILURE(key("enter", 1.5));
    ASSERT_TRUE(until([&] { return shown(view("SceneStationSub")) && reach("第1集"); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("series detail"));
    ASSERT_NO_FATAL_FAILURE(shot("series-detail"));
    // The detail starts the first episode itself; OK on an episode plays it again.
    const std::size_t played = playRecords().size();
    ASSERT_NO_FATAL_FAILURE(key("enter", 1));
    ASSERT_TRUE(until([&] { return playRecords().size() == played + 1; })) << sim.output();
    EXPECT_EQ(playRecords().back()["VideoName"].asString().find(seriesName), 0u) << playRecords().back();

    // Back to the section: the series' row is in view again.
    ASSERT_NO_FATAL_FAILURE(press("返回", 1.5));
    ASSERT_TRUE(until([&] {
        for (const Json::Value& t : tiles(view("SceneStation")))
            if (labelled(t, seriesName)) return true;
        return false;
    })) << sim.output();

    // The promotions and the first promotion.
    ASSERT_NO_FATAL_FAILURE(openArea("活動"));
    ASSERT_TRUE(until([&] { return !tiles(view("ScenePromo")).empty() && focused()["class"] == "Sprite"; }))
        << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("promotions"));
    ASSERT_NO_FATAL_FAILURE(key("enter", 1.5));
    ASSERT_TRUE(until([&] { return shown(view("ScenePromoSub")); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("promotion"));

    // The settings: the sign-in panel, the two fields typed into, sign in.
    ASSERT_NO_FATAL_FAILURE(openArea("個人"));
    ASSERT_TRUE(until([&] { return shown(settingsPage()); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("settings"));
    ASSERT_NO_FATAL_FAILURE(press("註冊/登入"));
    ASSERT_TRUE(until([&] { return loginPanelOpen(); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("sign-in panel"));
    ASSERT_NO_FATAL_FAILURE(press("帳號", 0.2));
    ASSERT_TRUE(sim.run("type member@vexo.tw"));
    ASSERT_NO_FATAL_FAILURE(press("密碼", 0.2));
    ASSERT_TRUE(sim.run("type vexo1234"));
    ASSERT_NO_FATAL_FAILURE(shot("sign-in"));
    ASSERT_NO_FATAL_FAILURE(press("登入", 1));
    ASSERT_TRUE(until([&] { return reach("登出"); })) << sim.output();

    // Favourites: edit mode, two chosen, deleted through the box.
    ASSERT_NO_FATAL_FAILURE(press("收藏", 1.5));
    ASSERT_TRUE(until([&] { return tiles(view("ScenePersonalRecord")).size() >= 3; })) << sim.output();
    // The posters in view, by label: the list may hold more than its area shows.
    auto labelsInView = [&] {
        std::set<std::string> out;
        for (const Json::Value& tile : tiles(view("ScenePersonalRecord"))) out.insert(tile["label"].asString());
        return out;
    };
    const std::set<std::string> before = labelsInView();
    ASSERT_NO_FATAL_FAILURE(press("編輯"));
    ASSERT_NO_FATAL_FAILURE(expectLabelled("favourites in edit mode"));
    // From the edit button down to the nearest poster (the top row's last), and its neighbour.
    ASSERT_TRUE(reach([](const Json::Value& t) { return t["class"] == "Sprite"; }));
    ASSERT_NO_FATAL_FAILURE(key("enter", 0.2));
    ASSERT_NO_FATAL_FAILURE(key("left", 0.2));
    ASSERT_NO_FATAL_FAILURE(key("enter", 0.2));
    ASSERT_NO_FATAL_FAILURE(shot("two-chosen"));
    ASSERT_NO_FATAL_FAILURE(press("刪除"));
    ASSERT_TRUE(shown(view("PopUpBox"))) << sim.output();
    // The box holds the focus, on the choice that changes nothing.
    EXPECT_EQ(focused()["label"], "取消");
    ASSERT_NO_FATAL_FAILURE(expectLabelled("delete box"));
    ASSERT_NO_FATAL_FAILURE(shot("delete-box"));
    ASSERT_NO_FATAL_FAILURE(press("確定", 1));
    // The two chosen are gone from the list.
    ASSERT_TRUE(until([&] {
        const std::set<std::string> after = labelsInView();
        std::size_t gone = 0;
        for (const std::string& label : before) gone += after.count(label) == 0;
        return gone == 2;
    })) << sim.output();
    EXPECT_EQ(sim.finish(), 0);
}

TEST_F(KeyTourTest, FromTheSplashTheFirstUseHintsGoWithOk) {
    ASSERT_NO_FATAL_FAILURE(startService());
    std::string error;
    ASSERT_TRUE(sim.start(simArgs(), dir, error)) << error;
    ASSERT_TRUE(until([&] { return focused()["label"] == "使用說明"; }, kStartBound)) << sim.output();
    // The hints hold the keys until OK takes them away; then the front ball has the focus.
    ASSERT_NO_FATAL_FAILURE(key("down"));
    ASSERT_NO_FATAL_FAILURE(key("down"));
    EXPECT_EQ(focused()["label"], "使用說明");
    ASSERT_NO_FATAL_FAILURE(key("enter", 0.5));
    ASSERT_TRUE(until([&] { return shown(view("VexoNewLiveScene")) && focused()["label"] != "使用說明"; }))
        << sim.output();
    const std::string channel = focused()["label"].asString();
    EXPECT_FALSE(channel.empty());
    EXPECT_TRUE(playRecords().empty());
    ASSERT_NO_FATAL_FAILURE(key("enter"));
    ASSERT_TRUE(until([&] { return playRecords().size() == 1; })) << sim.output();

    // The station's hints the same way; the first poster then opens its detail.
    ASSERT_NO_FATAL_FAILURE(openArea("影音"));
    ASSERT_TRUE(until([&] { return focused()["label"] == "使用說明"; })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(key("enter", 0.5));
    ASSERT_TRUE(until([&] { return focused()["class"] == "Sprite"; })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(key("enter", 1.5));
    ASSERT_TRUE(until([&] { return shown(view("SceneStationSub")); })) << sim.output();
    EXPECT_EQ(sim.finish(), 0);
}

TEST_F(KeyTourTest, TheScreensOffTheTourLabelEveryTargetToo) {
    ASSERT_NO_FATAL_FAILURE(startService());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(until([&] { return shown(view("VexoNewLiveScene")) && focused().isObject(); })) << sim.output();

    // The free zone.
    ASSERT_NO_FATAL_FAILURE(openArea("免費"));
    ASSERT_TRUE(until([&] { return !tiles(view("SceneFree")).empty(); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("free zone"));

    // The station's movie genres, and one genre's videos.
    ASSERT_NO_FATAL_FAILURE(openArea("影音"));
    ASSERT_TRUE(until([&] { return !tiles(view("SceneStation")).empty(); })) << sim.output();
    // The station menu paged on, then back a section a key.
    ASSERT_NO_FATAL_FAILURE(press("更多分類", 1));
    ASSERT_NO_FATAL_FAILURE(expectLabelled("station menu paged on"));
    auto movies = [&] {
        for (const Json::Value& t : targets(sim.tree()))
            if (labelled(t, "電影")) return true;
        return false;
    };
    for (int keys = 0; keys < 10 && !movies(); ++keys) ASSERT_NO_FATAL_FAILURE(key("left", 0.2));
    ASSERT_NO_FATAL_FAILURE(press("電影", 1.5));
    ASSERT_TRUE(until([&] { return !tiles(view("SceneStation")).empty(); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("movie genres"));
    ASSERT_TRUE(reach([](const Json::Value& t) { return t["class"] == "Sprite"; }));
    ASSERT_NO_FATAL_FAILURE(key("enter", 1.5));
    ASSERT_TRUE(until([&] { return !tiles(view("SceneStationClass")).empty(); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("a genre"));

    // A guest's play records, and the leave box of the back key.
    ASSERT_NO_FATAL_FAILURE(openArea("個人"));
    ASSERT_TRUE(until([&] { return shown(settingsPage()); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(press("紀錄", 1.5));
    ASSERT_TRUE(until([&] { return shown(view("ScenePersonalRecord")); })) << sim.output();
    ASSERT_NO_FATAL_FAILURE(expectLabelled("play records"));
    const std::string before = focused()["label"].asString();
    ASSERT_NO_FATAL_FAILURE(key("back", 0.5));
    ASSERT_TRUE(until([&] { return shown(view("PopUpBox")); })) << sim.output();
    EXPECT_EQ(focused()["label"], "取消");
    ASSERT_NO_FATAL_FAILURE(expectLabelled("leave box"));
    // Cancel hides the box; the focus goes back where it was.
    ASSERT_NO_FATAL_FAILURE(key("enter", 0.5));
    EXPECT_FALSE(shown(view("PopUpBox")));
    EXPECT_EQ(focused()["label"], before);
    EXPECT_EQ(sim.finish(), 0);
}

}  // namespace
}  // namespace membertest
