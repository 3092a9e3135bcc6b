// How the boxes look over a page: their text reads the same whatever lies behind them,
// and an information box is as high as its text.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "Classes/screens/frame/PopUpBox.h"
#include "engine/director/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "unit/screens/ScreenTest.h"

namespace boxlook {
namespace {

using namespace screentest;

// The box comes from a function because the parameter list is built before any SetUp has run. The
// name ends up in the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BoxCase {
    const char* name;
    std::function<PopUpBox*()> make;
};

PopUpBox* informationBox() {
    PopUpBox* box = PopUpBox::create(stage::Size(576, 1079));
    // A null box is passed on, so that the test's ASSERT_NE reports it.
    if (box) box->setMessage("夏日特輯", "整個夏天的電影，每週都有新片。");
    return box;
}

class PopUpBoxLookTest : public ScreenTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        renderer = std::make_unique<stage::Renderer>();
    }
    void TearDown() override {
        renderer.reset();
        ScreenTest::TearDown();
    }
    // A page of white text lines over the whole window.
    static stage::Node* textPage() {
        stage::Node* page = stage::Node::create();
        // The lines start at heights 0 to 29 * 38 = 1102, which carries the text into the top of
        // the 1136 points the plain layer covers.
        for (int line = 0; line < 30; ++line) {
            stage::Label* text = stage::Label::create("頁面文字頁面文字頁面文字 Page text", "Tahoma", 36);
            text->setAnchorPoint(stage::Point(0, 0));
            text->setPosition(0, static_cast<float>(line * 38));
            page->addChild(text);
        }
        return page;
    }
    bool draw(stage::Canvas& canvas) {
        const stage::Size win = stage::Director::getInstance()->getWinSize();
        return canvas.resize(static_cast<int>(win.width), static_cast<int>(win.height)) &&
               renderer->renderRunningScene(canvas);
    }
    std::unique_ptr<stage::Renderer> renderer;
};

TEST_P(PopUpBoxLookTest, PageUnderTheBoxDoesNotShowThroughIt) {
    PopUpBox* box = GetParam().make();
    ASSERT_NE(box, nullptr);
    stage::ColorLayer* plain = stage::ColorLayer::create(stage::Color4B(40, 60, 90, 255), 640, 1136);
    scene->addChild(plain);
    scene->addChild(box, 10);
    frames(1);
    stage::Canvas without;
    ASSERT_TRUE(draw(without));
    // Added at 1, the page lies under the box at 10. Nothing else in the scene is changed between
    // the two pictures, so a difference inside the box comes from the page.
    scene->addChild(textPage(), 1);
    frames(1);
    stage::Canvas with;
    ASSERT_TRUE(draw(with));

    const int height = with.getHeight();
    int worst = 0;
    for (stage::Node* part : {box->getTitleBar(), box->getBody()}) {
        ASSERT_NE(part, nullptr);
        const stage::Rect r = part->getWorldBoundingBox();
        // Canvas rows run from the top; one point of edge is left to antialiasing.
        for (int y = static_cast<int>(r.origin.y) + 1; y < static_cast<int>(r.getMaxY()) - 1; y += 2) {
            for (int x = static_cast<int>(r.origin.x) + 1; x < static_cast<int>(r.getMaxX()) - 1; x += 2) {
                // Node heights run upwards: with a canvas 1136 high, y = 0 reads row 1135, the
                // lowest.
                const stage::Color4B a = with.getPixel(x, height - 1 - y);
                const stage::Color4B b = without.getPixel(x, height - 1 - y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
    }
    // White text is 215 levels from the plain layer's red of 40, so a box letting a tenth of it
    // through would differ by about 21. Up to 4 counts as equal.
    EXPECT_LE(worst, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopUpBoxLookTest,
    ::testing::Values(BoxCase{"leave", [] { return PopUpBox::createLeaveBox(stage::Size(544, 340.8f)); }},
                      BoxCase{"delete", [] { return PopUpBox::createDeleteBox(stage::Size(544, 340.8f)); }},
                      BoxCase{"information", informationBox}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// Shares the fixture but runs as TEST_F, where no parameter is set, so GetParam must not be called
// in these tests.
class InformationBoxSizeTest : public PopUpBoxLookTest {};

TEST_F(InformationBoxSizeTest, ShrinksToItsTextWithinTheSizeItWasMadeWith) {
    PopUpBox* box = PopUpBox::create(stage::Size(576, 1079));
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    box->setMessage("夏日特輯", "整個夏天的電影。");
    const float shortBody = box->getBody()->getContentSize().height;
    EXPECT_LT(shortBody, 300);
    // The text still lies inside the body, under the title bar.
    const stage::Rect body = box->getBody()->getWorldBoundingBox();
    const stage::Rect bar = box->getTitleBar()->getWorldBoundingBox();
    // Heights grow upwards, so the body's top edge on the bar's lower edge means neither gap nor
    // overlap after the resize.
    EXPECT_FLOAT_EQ(body.getMaxY(), bar.origin.y);
    EXPECT_GE(box->getContentLabel()->getWorldBoundingBox().origin.y, body.origin.y - 1);
    EXPECT_EQ(box->getTitleLabel()->getString(), "夏日特輯");
    // The close button still closes the box it now belongs to.
    ASSERT_NE(box->getCloseButton(), nullptr);

    std::string longText;
    for (int k = 0; k < 200; ++k) longText += "很長的說明文字";
    box->setMessage("長", longText);
    // 1400 characters need more room than there is, so bar and body together stop at the 1079
    // given to create().
    EXPECT_FLOAT_EQ(box->getBody()->getContentSize().height + box->getTitleBar()->getContentSize().height, 1079);
    box->setMessage("短", "短。");
    // A short message after a long one must shrink the box again: the limit stays the size given
    // to create(), not the last height.
    EXPECT_LT(box->getBody()->getContentSize().height, shortBody + 1);

    tap(centreOf(box->getCloseButton()));
    EXPECT_EQ(box->getParent(), nullptr);
}

}  // namespace
}  // namespace boxlook
