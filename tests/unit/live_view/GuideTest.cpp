// The programme guide under the carousel: its rows, the programme on air and the scroll.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableViewCell.h"
#include "unit/live_view/LiveViewFixture.h"

namespace livetest {
namespace {

const stage::Color3B kOnAir(0, 204, 255);
const stage::Color3B kWhite(255, 255, 255);

struct Row {
    std::string time;
    std::string name;
    stage::Color3B timeColor, nameColor;
};

Row rowOf(stage::TableViewCell* cell) {
    Row row;
    stage::Node* layer = cell->getChildByTag(VexoNewLiveScene::kRowLayerTag);
    auto* time = layer ? dynamic_cast<stage::Label*>(layer->getChildByTag(VexoNewLiveScene::kRowTimeTag)) : nullptr;
    auto* name = layer ? dynamic_cast<stage::Label*>(layer->getChildByTag(VexoNewLiveScene::kRowNameTag)) : nullptr;
    if (!time || !name) {
        ADD_FAILURE() << "a row without its labels";
        return row;
    }
    row.time = time->getString();
    row.name = name->getString();
    row.timeColor = time->getColor();
    row.nameColor = name->getColor();
    return row;
}

// Distance of a row's top edge below the top of the table's view.
float topBelowViewTop(stage::TableView* table, int idx) {
    const float top = table->getContentOffset().y + table->cellOriginAtIndex(idx).y + table->cellSizeAtIndex(idx).height;
    return table->getViewSize().height - top;
}

class GuideTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        dismissInstruction();
    }

    // Checks that the table shows `code`'s programmes with exactly row `onAir` highlighted
    // and in view, and row `first` at the top of the view.
    void expectGuideOf(VexoNewLiveScene* view, const std::string& code, int rows, int onAir, int first) {
        stage::TableView* table = view->getTableView();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getNumberOfCells(), rows);
        bool sawOnAir = false;
        for (stage::TableViewCell* cell : table->getVisibleCells()) {
            Row row = rowOf(cell);
            EXPECT_EQ(row.name.rfind(code + " ", 0), 0u) << row.name;
            const bool highlighted = cell->getIdx() == onAir;
            sawOnAir = sawOnAir || highlighted;
            EXPECT_EQ(row.timeColor, highlighted ? kOnAir : kWhite) << cell->getIdx();
            EXPECT_EQ(row.nameColor, highlighted ? kOnAir : kWhite) << cell->getIdx();
        }
        EXPECT_TRUE(sawOnAir) << "the programme on air is in view";
        EXPECT_NEAR(topBelowViewTop(table, first), 0, 0.01f);
    }

    // Whole rows the guide's area holds.
    static int rowsInView(VexoNewLiveScene* view) {
        return static_cast<int>(view->getTableView()->getViewSize().height / VexoNewLiveScene::kRowHeight + 0.01f);
    }

    // Files one day of programmes named `names`, each an hour long from `firstHour`.
    void fileGuide(const std::string& code, const std::vector<std::string>& names, int firstHour = 0) {
        Json::Value answer;
        answer["status"]["code"] = "00000";
        Json::Value day;
        day["epgtime"] = kGuideDate;
        int hour = firstHour;
        for (const std::string& name : names) {
            Json::Value show;
            show["name"] = name;
            show["starttime"] = hourText(hour);
            show["endtime"] = hourText(++hour);
            day["epgs"].append(show);
        }
        answer["results"].append(day);
        ASSERT_EQ(dm->onGetChannelQueryEPGDone(API_STATE_SUCCESS, answer, code), API_STATE_SUCCESS);
    }

    static std::string hourText(int hour) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:00:00", hour);
        return text;
    }
};

TEST_F(GuideTest, ShowsTheCurrentChannelsDayWithTheProgrammeOnAirHighlighted) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // At 12:00 the morning guide is at "午間新聞" (11:00 - 12:30), its fourth programme;
    // the whole day fits, so it shows from its first.
    expectGuideOf(view, "ch000001", 9, 3, 0);
    stage::TableViewCell* onAir = view->getTableView()->cellAtIndex(3);
    ASSERT_NE(onAir, nullptr);
    Row row = rowOf(onAir);
    EXPECT_EQ(row.time, "  11:00 - 12:30  ");
    EXPECT_EQ(row.name, "ch000001 午間新聞");
}

TEST_F(GuideTest, GuideHangsUnderTheFrontBallInWholeRowsAboveTheBaseBar) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Rect list = view->getListLayer()->getWorldBoundingBox();
    stage::Rect front = view->getBall(0)->getWorldBoundingBox();
    const float row = VexoNewLiveScene::kRowHeight;
    EXPECT_GE(list.getMinY(), 120.f) << "above the base bar";
    EXPECT_LT(list.getMinY(), 120.f + row) << "with less than a row to spare";
    EXPECT_LE(list.getMaxY(), front.getMinY());
    EXPECT_GT(list.getMaxY(), front.getMinY() - 20.f);
    EXPECT_EQ(view->getTableView()->getViewSize().height, list.size.height);
    // Whole rows, so the clip falls between rows; room for a dozen of them, so the one on
    // air, third from the top, is in view.
    EXPECT_NEAR(std::fmod(list.size.height + 0.01f, row), 0.f, 0.02f) << list.size.height;
    EXPECT_GE(list.size.height, 12 * row);
}

TEST_F(GuideTest, AScrollComesToRestWithNoRowCutAtTheTop) {
    loadChannels(3);
    std::vector<std::string> names;
    for (int h = 0; h < 24; ++h) names.push_back("ch000001 節目" + std::to_string(h));
    fileGuide("ch000001", names);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::TableView* table = view->getTableView();
    const float row = VexoNewLiveScene::kRowHeight;
    // Drags of a row and a bit, less than half a row, up and down.
    for (float dy : {70.f, 15.f, -100.f, 160.f}) {
        SCOPED_TRACE(dy);
        const stage::Rect list = view->getListLayer()->getWorldBoundingBox();
        const stage::Point from(320, list.getMidY());
        touchDown(from);
        for (int i = 1; i <= 5; ++i) {
            touchMove(stage::Point(from.x, from.y + dy * static_cast<float>(i) / 5.f));
            step();
        }
        frames(20);
        touchUp(stage::Point(from.x, from.y + dy));
        ASSERT_TRUE(runUntil([&] { return !table->isScrolling(); }));
        const float fromTop = table->getContentOffset().y - table->minContainerOffset().y;
        EXPECT_NEAR(fromTop / row, std::round(fromTop / row), 1e-3f) << fromTop;
        // No row straddles the top edge of the view.
        for (stage::TableViewCell* cell : table->getVisibleCells()) {
            const float below = topBelowViewTop(table, cell->getIdx());
            const float height = table->cellSizeAtIndex(cell->getIdx()).height;
            EXPECT_FALSE(below < -0.01f && below + height > 0.01f) << "row " << cell->getIdx() << " cut at the top";
        }
    }
}

TEST_F(GuideTest, TurningBringsTheNewChannelsGuide) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Point front = frontBallCentre(view);
    // Channel 1 has the evening guide: at 12:00 "球賽直播" (11:45 - 14:00), the seventh.
    slowDrag(stage::Point(front.x, front.y + 200), -45, 45);
    ASSERT_EQ(view->getCurrentChannelIndex(), 1);
    expectGuideOf(view, "ch000002", 8, 6, 0);
    // Two channels on: the morning guide again, without a stale row of the channel before.
    slowDrag(stage::Point(front.x, front.y + 200), -45, 45);
    ASSERT_EQ(view->getCurrentChannelIndex(), 2);
    expectGuideOf(view, "ch000003", 9, 3, 0);
}

TEST_F(GuideTest, NamesLongerThanThirtyOneBytesGetADoubleRow) {
    loadChannels(3);
    fileGuide("ch000001", {std::string(31, 'a'), std::string(32, 'b'), "新聞新聞新聞新聞新聞新"});
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::TableView* table = view->getTableView();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getNumberOfCells(), 3);
    EXPECT_FLOAT_EQ(table->cellSizeAtIndex(0).height, VexoNewLiveScene::kRowHeight);
    EXPECT_FLOAT_EQ(table->cellSizeAtIndex(1).height, 2 * VexoNewLiveScene::kRowHeight);
    // Eleven characters of three bytes each.
    EXPECT_FLOAT_EQ(table->cellSizeAtIndex(2).height, 2 * VexoNewLiveScene::kRowHeight);
    // The labels of a double row stand at its top.
    stage::TableViewCell* cell = table->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    stage::Node* layer = cell->getChildByTag(VexoNewLiveScene::kRowLayerTag);
    EXPECT_FLOAT_EQ(layer->getChildByTag(VexoNewLiveScene::kRowNameTag)->getPositionY(),
                    2 * VexoNewLiveScene::kRowHeight);
}

TEST_F(GuideTest, RowsFillTheAreaWithTheProgrammeOnAirThirdWhereTheDayAllows) {
    struct Case {
        int firstHour;  // programmes are an hour each; now is 12:00
        int lastHour;   // the day's last programme starts then
    };
    // On air at 12:00: row 12 - firstHour. With two programmes before it and enough after
    // it stands third; with fewer before it the day shows from its first programme; near
    // the day's end the last rows fill the area down to its bottom.
    for (const Case& c : {Case{0, 23}, Case{12, 23}, Case{11, 23}, Case{0, 14}, Case{0, 12}}) {
        SCOPED_TRACE(std::to_string(c.firstHour) + "-" + std::to_string(c.lastHour));
        loadChannels(3);
        std::vector<std::string> names;
        for (int h = c.firstHour; h <= c.lastHour; ++h) names.push_back("ch000001 節目" + std::to_string(h));
        fileGuide("ch000001", names, c.firstHour);
        VexoNewLiveScene* view = enterView();
        ASSERT_NE(view, nullptr);
        const int rows = static_cast<int>(names.size());
        const int onAir = 12 - c.firstHour;
        const int fit = rowsInView(view);
        ASSERT_GE(fit, 12);
        const int first = std::max(0, std::min(onAir - 2, rows - fit));
        expectGuideOf(view, "ch000001", rows, onAir, first);
        if (first > 0) {
            // Rows are hidden above: the last row ends on the area's lower edge.
            stage::TableView* table = view->getTableView();
            const float lastBottom = topBelowViewTop(table, rows - 1) + VexoNewLiveScene::kRowHeight;
            EXPECT_GE(lastBottom, table->getViewSize().height - 0.01f);
        }
        frame->removeFromParent(true);
        frame.reset();
        step();
    }
}

TEST_F(GuideTest, ChannelWithoutGuideShowsNoRows) {
    loadChannels(3);
    dm->m_mapEpg.erase("ch000001");
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTableView()->getNumberOfCells(), 0);
    // Reading the guide files nothing for the channel.
    EXPECT_EQ(dm->m_mapEpg.count("ch000001"), 0u);
}

TEST_F(GuideTest, GuideOfAnotherDayIsNotShown) {
    loadChannels(3);
    dm->m_strGuideDate = "20240316";
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // The morning fixture holds only the 15th.
    EXPECT_EQ(view->getTableView()->getNumberOfCells(), 0);
}

// The first entry of all, with the first-use hints over the guide.
class FirstEntryGuideTest : public GuideTest {
protected:
    void SetUp() override { LiveViewTest::SetUp(); }
};

TEST_F(FirstEntryGuideTest, ProgrammeOnAirStaysThirdWhenTheTapThatDismissesTheHintsLandsOnTheGuide) {
    // Entered twice: the first entry shows the hints, the second does not.
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        loadChannels(3);
        std::vector<std::string> names;
        for (int h = 0; h < 24; ++h) names.push_back("ch000001 節目" + std::to_string(h));
        fileGuide("ch000001", names);
        VexoNewLiveScene* view = enterView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(frame->isInstructionShown(), entry == 1);
        stage::TableView* table = view->getTableView();
        ASSERT_NE(table, nullptr);
        // At 12:00 the programme on air is row 12: two rows above it.
        const float third = (12 - 2) * VexoNewLiveScene::kRowHeight + table->minContainerOffset().y;
        EXPECT_NEAR(table->getContentOffset().y, third, 0.01f);

        // A tap on the guide dismisses the hints; the guide stays where it is.
        tap(centreOf(view->getListLayer()));
        runFor(1.0);
        EXPECT_FALSE(frame->isInstructionShown());
        EXPECT_NEAR(table->getContentOffset().y, third, 0.01f);
        EXPECT_NEAR(topBelowViewTop(table, 12), 2 * VexoNewLiveScene::kRowHeight, 0.01f);

        frame->removeFromParent(true);
        frame.reset();
        step();
    }
}

}  // namespace
}  // namespace livetest
