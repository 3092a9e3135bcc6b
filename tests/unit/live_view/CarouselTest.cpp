// The channel carousel: which balls show, where they stand, and how a drag turns it.

#include <algorithm>
#include <cmath>
#include <set>

#include "Classes/net/CCResourceLoader.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "unit/live_view/LiveViewFixture.h"

namespace livetest {
namespace {

// Drives the channel carousel through a live view and checks what it shows and how it moves. A
// test loads a list of channels, enters the view with channel 0 at the front, and either reads the
// balls as laid out or sends touches and lets the turn settle before reading again. The layout
// tests sort the balls by look into a census and compare it with the places counted from the
// current channel; the turning tests follow the current index. The logo tests replace the
// service's picture answers and wait for a texture to arrive on a ball, and the last one checks
// the shared frame cache after the view is gone.
enum class Look { Regular, Bare, Hidden };

// Visibility of the ball itself is tested first, so a hidden ball counts as hidden whatever its
// children say. Both tagged children must exist, since they are read directly.
Look lookOf(stage::Sprite* ball) {
    if (!ball->isVisible()) return Look::Hidden;
    const bool logo = ball->getChildByTag(VexoNewLiveScene::kLogoTag)->isVisible();
    const bool label = ball->getChildByTag(VexoNewLiveScene::kLabelTag)->isVisible();
    if (logo && label) return Look::Regular;
    // Logo and label are expected to go on and off together. A mismatch is recorded as a failure,
    // yet the ball still counts as bare so that the census can finish.
    EXPECT_FALSE(logo || label) << "a ball with only part of its face";
    return Look::Bare;
}

// Channel indices grouped by look. A ball goes into exactly one set, so the three sizes add up to
// the channel count unless a ball was missing.
struct Census {
    std::set<int> regular, bare, hidden;
};

Census censusOf(VexoNewLiveScene* view) {
    Census census;
    for (int i = 0; i < view->getChannelCount(); ++i) {
        stage::Sprite* ball = view->getBall(i);
        if (!ball) {
            // ADD_FAILURE is used because a fatal assertion cannot stand in a function that
            // returns a value. The missing channel is left out of the three sets and the count
            // goes on.
            ADD_FAILURE() << "no ball for channel " << i;
            continue;
        }
        switch (lookOf(ball)) {
            case Look::Regular: census.regular.insert(i); break;
            case Look::Bare: census.bare.insert(i); break;
            case Look::Hidden: census.hidden.insert(i); break;
        }
    }
    return census;
}

// The centre of the ball layer, in its own coordinates.
stage::Point layerCentre(VexoNewLiveScene* view) {
    const stage::Size size = view->getBallLayer()->getContentSize();
    return stage::Point(size.width / 2, size.height / 2);
}

class CarouselTest : public LiveViewTest {
protected:
    // The base fixture has to be ready before anything is dismissed, so its set-up runs first.
    void SetUp() override {
        LiveViewTest::SetUp();
        dismissInstruction();
    }
    // A point on the carousel well away from the front ball, for drags.
    stage::Point dragPoint(VexoNewLiveScene* view) const {
        // The front ball stands at the lowest point of the ellipse, so a point 200 higher is still
        // over the ball layer. A point below the layer would not turn the carousel.
        stage::Point front = frontBallCentre(view);
        return stage::Point(front.x, front.y + 200);
    }
};

// -- Layout ---------------------------------------------------------------------------------

struct LayoutCase {
    // The next three counts add up to this one: 14 channels are 9 regular, 1 bare and 4 hidden.
    int channels;
    int regular;
    // One as soon as there are more than nine channels, otherwise zero.
    int bare;
    // The channels beyond the nine regular balls and the bare one: 16 - 10 = 6.
    int hidden;
};

// The parameter comes in through WithParamInterface because the fixture already has its own base
// class.
class CarouselLayoutTest : public CarouselTest, public ::testing::WithParamInterface<LayoutCase> {};

// Counts the looks right after entry, then works out from the channel count alone which channels
// must be stacked at the back, and checks the bare one and the place and size of the whole stack.
TEST_P(CarouselLayoutTest, ShowsNineBallsAndOneBareBallForTheRest) {
    const LayoutCase c = GetParam();
    loadChannels(c.channels);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getChannelCount(), c.channels);

    Census census = censusOf(view);
    EXPECT_EQ(static_cast<int>(census.regular.size()), c.regular);
    EXPECT_EQ(static_cast<int>(census.bare.size()), c.bare);
    EXPECT_EQ(static_cast<int>(census.hidden.size()), c.hidden);
    EXPECT_TRUE(census.regular.count(0)) << "the current channel is a regular ball";

    // The front ball and four on either side make nine places; what is left is stacked. With
    // channel 0 in front the stack starts at channel 5, so 14 channels stack 5 to 9 and 16 stack 5
    // to 11.
    const int stacked = std::max(c.channels - 9, 0);
    if (stacked > 0) {
        // After the entry layout (forward) the last of the stack shows at the back.
        const int lastStacked = (5 + stacked - 1) % c.channels;
        // Comparing whole sets also proves that no second ball is bare. The expected channel is 9
        // of 14, 11 of 16 and 5 of 10.
        EXPECT_EQ(census.bare, std::set<int>{lastStacked});
        // The whole stack waits in the back slot, top centre of the ellipse, small.
        const stage::Point back(layerCentre(view).x, layerCentre(view).y + VexoNewLiveScene::kEllipseRadiusY);
        // Hidden balls are measured too, not just the bare one. The highest index reached is the
        // channel count less 5, so the remainder does not wrap while channel 0 is in front.
        for (int k = 0; k < stacked; ++k) {
            stage::Sprite* ball = view->getBall((5 + k) % c.channels);
            EXPECT_NEAR(ball->getPositionX(), back.x, 0.01f);
            EXPECT_NEAR(ball->getPositionY(), back.y, 0.01f);
            EXPECT_NEAR(ball->getScale(), 0.3f, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ChannelCounts, CarouselLayoutTest,
                         ::testing::Values(LayoutCase{16, 9, 1, 6}, LayoutCase{14, 9, 1, 4},
                                           LayoutCase{10, 9, 1, 0},
                                           // Nine or fewer: every channel a regular ball, the
                                           // one four places on included.
                                           LayoutCase{9, 9, 0, 0}, LayoutCase{6, 6, 0, 0},
                                           LayoutCase{5, 5, 0, 0}, LayoutCase{1, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // Test names may hold only letters and digits here, and must differ
                             // within the suite; the count gives names such as 14Channels.
                             return std::to_string(info.param.channels) + "Channels";
                         });

class CarouselRingTest : public CarouselTest, public ::testing::WithParamInterface<int> {};

// Checks the front ball against the bottom of the ellipse, then walks outward in pairs, comparing
// the two sides with each other instead of with fixed coordinates. It therefore holds for any
// spacing round the ellipse that is symmetric.
TEST_P(CarouselRingTest, FrontBallIsLargestAndTheRingIsSymmetric) {
    const int n = GetParam();
    loadChannels(n);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point centre = layerCentre(view);
    stage::Sprite* front = view->getBall(0);
    EXPECT_NEAR(front->getPositionX(), centre.x, 0.01f);
    // The y axis points up, so the front is the centre less the vertical radius and the back is
    // the centre plus it.
    EXPECT_NEAR(front->getPositionY(), centre.y - VexoNewLiveScene::kEllipseRadiusY, 0.01f);
    EXPECT_FLOAT_EQ(front->getScale(), 1.f);
    EXPECT_EQ(front->getLocalZOrder(), 10);

    // The channel i places on and the one i places back mirror each other about the
    // vertical axis and shrink alike, smaller the farther back they stand.
    float previousScale = 1.f;
    // Four pairs at most, as nine places hold no more, and fewer in a small ring: 14 and 9
    // channels give 4 pairs, 5 give 2 and 3 give 1. The halved count keeps the two balls of a pair
    // distinct.
    for (int i = 1; i <= std::min(4, (n - 1) / 2); ++i) {
        stage::Sprite* ahead = view->getBall(i);
        stage::Sprite* behind = view->getBall(n - i);
        // The next channel stands on the right, which is why a drag to the left brings it to the
        // front.
        EXPECT_GT(ahead->getPositionX(), centre.x) << i;
        EXPECT_NEAR(ahead->getPositionX() - centre.x, centre.x - behind->getPositionX(), 0.01f) << i;
        EXPECT_NEAR(ahead->getPositionY(), behind->getPositionY(), 0.01f) << i;
        EXPECT_NEAR(ahead->getScale(), behind->getScale(), 1e-4f) << i;
        // Compared with the pair before it, starting from the front ball's scale of 1, so the
        // sizes must fall strictly from pair to pair.
        EXPECT_LT(ahead->getScale(), previousScale) << i;
        EXPECT_LT(ahead->getLocalZOrder(), front->getLocalZOrder()) << i;
        previousScale = ahead->getScale();
    }
}

// With nine or fewer the channels spread round the whole ellipse instead of filling
// the places of nine from the front onward.
INSTANTIATE_TEST_SUITE_P(ChannelCounts, CarouselRingTest, ::testing::Values(14, 9, 5, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Channels";
                         });

TEST_F(CarouselTest, BackwardLayoutShowsTheFirstOfTheStack) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // One move of 45 points to the right passes the 40 needed for a turn, and so goes back one
    // channel, from 0 round to 13.
    slowDrag(dragPoint(view), 45, 45);
    ASSERT_EQ(view->getCurrentChannelIndex(), 13);
    // Current 13: the stack is 13 + 5 ... i.e. channels 4 to 8; turning backward shows 4.
    Census census = censusOf(view);
    EXPECT_EQ(census.bare, std::set<int>{4});
    // The turn changes which ball of the stack is bare, not how many there are: 9 regular, 1 bare
    // and 4 hidden still make 14.
    EXPECT_EQ(census.regular.size(), 9u);
    EXPECT_EQ(census.hidden.size(), 4u);
}

TEST_F(CarouselTest, NineChannelsStayRegularBallsWhicheverWayTheyTurn) {
    loadChannels(9);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // Right turns back and left turns forward, so the current channel goes 0, 8, 7, 8, 0, 1. Both
    // directions are covered, and so is the wrap at the end of the list.
    for (float dx : {45.f, 45.f, -45.f, -45.f, -45.f}) {
        slowDrag(dragPoint(view), dx, 45);
        Census census = censusOf(view);
        // Nine regular balls out of nine channels leave none bare or hidden.
        EXPECT_EQ(census.regular.size(), 9u) << "after turning to " << view->getCurrentChannelIndex();
    }
    EXPECT_EQ(view->getCurrentChannelIndex(), 1);
}

// -- Turning --------------------------------------------------------------------------------

TEST_F(CarouselTest, NextIndexWrapsAtBothEnds) {
    loadChannels(5);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    struct Case {
        int index;
        bool forward;
        int expected;
    };
    // The steps past the last channel and before the first are the edge cases; the others are
    // plain steps of one.
    for (const Case& c : {Case{0, true, 1}, Case{3, true, 4}, Case{4, true, 0}, Case{4, false, 3},
                          Case{1, false, 0}, Case{0, false, 4}}) {
        // The answer depends on the index passed in, not on the view's current channel, which
        // stays at 0 throughout.
        EXPECT_EQ(view->calNextChannelIdx(c.index, c.forward), c.expected)
            << c.index << (c.forward ? " forward" : " backward");
    }
}

TEST_F(CarouselTest, SlowDragOfHundredPointsLeftTurnsTwoChannelsForward) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // In steps of 10 the first turn comes at 40 points and restarts the measure there, the second
    // comes at 80, and the last 20 points are too few for a third.
    slowDrag(dragPoint(view), -100, 10);
    EXPECT_EQ(view->getCurrentChannelIndex(), 2);
    // Turning alone must neither start playback nor ask the service for a stream.
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(service.count(kStreamPath), 0u);
    // The new front ball stands at the front, at full size, unpressed.
    stage::Sprite* front = view->getBall(2);
    EXPECT_FLOAT_EQ(front->getScale(), 1.f);
    EXPECT_NEAR(front->getPositionY(), layerCentre(view).y - VexoNewLiveScene::kEllipseRadiusY, 0.01f);
    EXPECT_EQ(front->getFileName(), "off.png");
    EXPECT_EQ(view->getBall(0)->getFileName(), "off.png");
}

TEST_F(CarouselTest, TheFrontChannelsNameStandsOverTheFrontBall) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Label* name = view->getChannelNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->getString(), dm->m_vecChannelList[0].channelname);
    EXPECT_FALSE(name->getString().empty());
    // A single turn forward, after which the same label must carry the name of channel 1.
    slowDrag(dragPoint(view), -45, 45);
    ASSERT_EQ(view->getCurrentChannelIndex(), 1);
    EXPECT_EQ(name->getString(), dm->m_vecChannelList[1].channelname);
    // Just above the front ball, clear of it, and centred on it.
    const stage::Rect label = name->getWorldBoundingBox();
    // Both boxes are taken in world coordinates, so they can be compared whatever the parents and
    // scales of the label and the ball.
    const stage::Rect front = view->getBall(1)->getWorldBoundingBox();
    EXPECT_GE(label.getMinY(), front.getMaxY());
    EXPECT_LT(label.getMinY(), front.getMaxY() + 20);
    EXPECT_NEAR(label.getMidX(), front.getMidX(), 0.5f);
}

TEST_F(CarouselTest, OneMoveTurnsOneChannelHoweverFarItLies) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point start = dragPoint(view);
    touchDown(start);
    // Over seven times the distance for one turn, yet a single move event turns a single channel.
    touchMove(stage::Point(start.x - 300, start.y));
    // The turn has to finish before the next move is sent, because moves during a turn are
    // ignored.
    settle();
    EXPECT_EQ(view->getCurrentChannelIndex(), 1);
    // The start moved to where the touch was: 39 points more do nothing, 40 turn again.
    touchMove(stage::Point(start.x - 339, start.y));
    settle();
    EXPECT_EQ(view->getCurrentChannelIndex(), 1);
    touchMove(stage::Point(start.x - 340, start.y));
    settle();
    EXPECT_EQ(view->getCurrentChannelIndex(), 2);
    touchUp(stage::Point(start.x - 340, start.y));
}

TEST_F(CarouselTest, MovesWhileTheBallsTurnAreIgnored) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    const stage::Point start = dragPoint(view);
    // The three moves follow one another without settling, so the second and third arrive while
    // the first one's turn is running. With a settle after each, they would turn three channels.
    touchDown(start);
    touchMove(stage::Point(start.x - 50, start.y));
    touchMove(stage::Point(start.x - 100, start.y));
    touchMove(stage::Point(start.x - 150, start.y));
    // Read before settling: the index already names the new channel while the balls are still on
    // their way.
    EXPECT_EQ(view->getCurrentChannelIndex(), 1);
    touchUp(stage::Point(start.x - 150, start.y));
    settle();
}

TEST_F(CarouselTest, DragRightFromTheFirstChannelTurnsToTheLast) {
    loadChannels(10);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // Exactly 40 points, which is enough: the limit itself counts as a turn.
    slowDrag(dragPoint(view), 40, 40);
    EXPECT_EQ(view->getCurrentChannelIndex(), 9);
}

TEST_F(CarouselTest, DragBelowTheCarouselDoesNotTurnIt) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Rect layerBox = view->getBallLayer()->getWorldBoundingBox();
    // The touch starts 20 points under the layer. Each step of 50 would be enough for a turn had
    // it started on the carousel.
    slowDrag(stage::Point(320, layerBox.getMinY() - 20), -200, 50);
    EXPECT_EQ(view->getCurrentChannelIndex(), 0);
}

TEST_F(CarouselTest, PressShowsOnPictureUntilTheTouchLeavesTheBall) {
    loadChannels(14);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Sprite* front = view->getBall(0);
    const stage::Point centre = frontBallCentre(view);
    // The picture changes on touch down, before any release, so it can be checked at once.
    touchDown(centre);
    EXPECT_EQ(front->getFileName(), "on.png");
    // Straight down, off the ball but not far enough sideways to turn.
    touchMove(stage::Point(centre.x, centre.y - 150));
    EXPECT_EQ(front->getFileName(), "off.png");
    // Back onto the ball and up: no longer a press, so nothing plays.
    touchMove(centre);
    touchUp(centre);
    EXPECT_EQ(front->getFileName(), "off.png");
    // Leaving the ball ends the press for good. Releasing over it again must not make the view
    // busy or request a stream.
    EXPECT_FALSE(view->isBusy());
    EXPECT_EQ(service.count(kStreamPath), 0u);
}

// -- Logos ----------------------------------------------------------------------------------

TEST_F(CarouselTest, BuiltInLogosShowWithoutNameOthersAreDownloadedInPlaceOfTheirName) {
    // Six channels are enough to have both kinds of logo: channel 0 has a built-in one and channel
    // 4 has to download its own.
    loadChannels(6);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);

    // "ch000001" ships with the application.
    stage::Sprite* builtIn = view->getBall(0);
    auto* builtInLogo = dynamic_cast<stage::Sprite*>(builtIn->getChildByTag(VexoNewLiveScene::kLogoTag));
    auto* builtInLabel = dynamic_cast<stage::Label*>(builtIn->getChildByTag(VexoNewLiveScene::kLabelTag));
    ASSERT_NE(builtInLogo, nullptr);
    ASSERT_NE(builtInLabel, nullptr);
    EXPECT_EQ(builtInLogo->getFileName(), "logo_12-off.png");
    EXPECT_EQ(builtInLabel->getString(), "");
    EXPECT_NEAR(builtInLogo->getPositionY(), builtIn->getContentSize().height / 2, 0.01f);

    // "ch000005" does not: its name shows until its logo, asked for at 130 x 130, comes.
    stage::Sprite* downloaded = view->getBall(4);
    auto* logo = dynamic_cast<stage::Sprite*>(downloaded->getChildByTag(VexoNewLiveScene::kLogoTag));
    auto* label = dynamic_cast<stage::Label*>(downloaded->getChildByTag(VexoNewLiveScene::kLabelTag));
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "客家電視");
    // The logo sprite exists from the start without a texture, so a texture that is no longer null
    // is the sign that the download has arrived.
    EXPECT_EQ(logo->getTexture(), nullptr);
    // The name alone stands in the middle of the ball.
    const stage::Rect nameBox = label->getBoundingBox();
    EXPECT_NEAR(nameBox.getMidY(), downloaded->getContentSize().height / 2, 0.5f);
    EXPECT_NEAR(nameBox.getMidX(), downloaded->getContentSize().width / 2, 0.5f);

    ASSERT_TRUE(runUntil([&] { return logo->getTexture() != nullptr; }));
    auto requests = service.requests(kImagePath);
    // The other five channels ask for nothing, which is why the failure tests can wait for a
    // request count of exactly 1.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params["imagecode"], "logo000005");
    EXPECT_EQ(requests[0].params["width"], "130");
    EXPECT_EQ(requests[0].params["height"], "130");
    EXPECT_EQ(requests[0].params["access_token"], "first-token");
    // The logo carries its own text: the name gives way, and the logo fills the ball as a
    // built-in one does.
    EXPECT_EQ(label->getString(), "");
    const stage::Rect logoBox = logo->getBoundingBox();
    const stage::Rect builtInBox = builtInLogo->getBoundingBox();
    // The longer sides are compared because the two pictures may differ in proportion; each is
    // fitted by its longer side.
    EXPECT_NEAR(std::max(logoBox.size.width, logoBox.size.height),
                std::max(builtInBox.size.width, builtInBox.size.height), 0.01f);
    EXPECT_NEAR(logoBox.getMidX(), downloaded->getContentSize().width / 2, 0.01f);
    EXPECT_NEAR(logoBox.getMidY(), downloaded->getContentSize().height / 2, 0.01f);
}

TEST_F(CarouselTest, AnOpaqueSquareLogoStaysInsideTheBallsRim) {
    // A logo without transparency: its corners would stand out past a round ball.
    service.answer(kImagePath, screentest::fileText(screentest::sourceDir() + "/Resources/Vexo640x1136/watermark.png"),
                   200, "image/png");
    // The answer is replaced before the view is entered, so the first request for the logo already
    // gets the opaque picture.
    loadChannels(6);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Sprite* ball = view->getBall(4);
    auto* logo = dynamic_cast<stage::Sprite*>(ball->getChildByTag(VexoNewLiveScene::kLogoTag));
    ASSERT_TRUE(runUntil([&] { return logo->getTexture() != nullptr; }));
    // Makes sure the sample really has no alpha; with a transparent picture the rim rule would not
    // be put to the test.
    ASSERT_FALSE(logo->getTexture()->hasAlpha());
    const stage::Rect box = logo->getBoundingBox();
    const stage::Point centre(ball->getContentSize().width / 2, ball->getContentSize().height / 2);
    // Every corner within the rim: 0.45 of the ball's width from its centre.
    const float rim = 0.45f * ball->getContentSize().width;
    // Two opposite corners will do for a box centred on the ball, as the other two are then
    // equally far out.
    for (stage::Point corner : {stage::Point(box.getMinX(), box.getMinY()), stage::Point(box.getMaxX(), box.getMaxY())})
        EXPECT_LE(corner.distance(centre), rim) << corner.x << "," << corner.y;
    // A square whose corners touch the rim has sides of 0.9 / 1.414, about 0.64 of the ball's
    // width. Asking for more than 0.55 keeps the logo from passing the rim check by being tiny.
    EXPECT_GT(std::max(box.size.width, box.size.height), 0.55f * ball->getContentSize().width) << "still large";
    EXPECT_EQ(dynamic_cast<stage::Label*>(ball->getChildByTag(VexoNewLiveScene::kLabelTag))->getString(), "");
}

TEST_F(CarouselTest, FailedLogoDownloadKeepsTheEmptyLogoAndTheName) {
    // The status is 200, so the request itself succeeds and the failure lies in reading the body
    // as a picture.
    service.answer(kImagePath, "not a picture", 200, "text/plain");
    loadChannels(6);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    // Waits for the request to be counted and for no download to be left running; the count alone
    // could be reached before the answer is handled.
    ASSERT_TRUE(runUntil([&] { return service.count(kImagePath) == 1 && CCResourceLoader::GetDownloadCount() == 0; }));
    // A few more frames give a late result the chance to show, since the checks below expect that
    // nothing changes.
    for (int i = 0; i < 5; ++i) step();
    stage::Sprite* ball = view->getBall(4);
    auto* logo = dynamic_cast<stage::Sprite*>(ball->getChildByTag(VexoNewLiveScene::kLogoTag));
    EXPECT_EQ(logo->getTexture(), nullptr);
    EXPECT_EQ(dynamic_cast<stage::Label*>(ball->getChildByTag(VexoNewLiveScene::kLabelTag))->getString(), "客家電視");
}

TEST_F(CarouselTest, AFailedLogoIsAskedForAgainWhenTheCarouselTurnsAfterAPause) {
    // The first request gets text that cannot be read as a picture, the second a real one, so the
    // number of requests tells which answer the logo has had.
    service.answerInTurn(kImagePath,
                         {"not a picture", fileText(sourceDir() + "/Resources/Vexo640x1136/icon_live.png")},
                         "image/png");
    loadChannels(6);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntil([&] { return service.count(kImagePath) == 1 && CCResourceLoader::GetDownloadCount() == 0; }));
    auto* logo = dynamic_cast<stage::Sprite*>(view->getBall(4)->getChildByTag(VexoNewLiveScene::kLogoTag));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getTexture(), nullptr);

    // A turn right after the failure asks for nothing: the service is given a pause.
    slowDrag(dragPoint(view), 45, 45);
    // Time for a request to go out if the turn had wrongly made one.
    runFor(0.5);
    EXPECT_EQ(service.count(kImagePath), 1u);
    EXPECT_EQ(logo->getTexture(), nullptr);

    // After the pause the next turn asks again, and the logo comes.
    runFor(CCResourceLoader::kRetryPause);
    // The half second above and the full pause have both passed since the failure. This turn goes
    // forward again, from channel 5 to 0, and serves as the trigger for the new request.
    slowDrag(dragPoint(view), -45, 45);
    ASSERT_TRUE(runUntil([&] { return logo->getTexture() != nullptr; }));
    EXPECT_EQ(service.count(kImagePath), 2u);
    EXPECT_EQ(service.requests(kImagePath)[1].params["imagecode"], "logo000005");
}

TEST_F(CarouselTest, DestroyedViewGivesBackItsFrames) {
    loadChannels(6);
    VexoNewLiveScene* view = enterView();
    ASSERT_NE(view, nullptr);
    stage::Sprite* logo = dynamic_cast<stage::Sprite*>(view->getBall(4)->getChildByTag(VexoNewLiveScene::kLogoTag));
    // The downloaded logo must be in place first, or its frame would be missing from the count
    // taken below.
    ASSERT_TRUE(runUntil([&] { return logo->getTexture() != nullptr; }));
    auto& frames = stage::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames.isSpriteFrameCached("off.png"));
    EXPECT_TRUE(frames.isSpriteFrameCached("logo_12-off.png"));
    // The cache is shared, so the test compares with a count taken now instead of expecting the
    // cache to end up empty.
    const std::size_t before = frames.getSpriteFrameCount();
    EXPECT_GE(before, 17u) << "two ball frames, fourteen built-in logos and the downloaded one";

    // Taking the frame out of its parent and dropping the test's own reference lets the view be
    // destroyed. The view and logo pointers must not be used after this.
    frame->removeFromParent(true);
    frame.reset();
    step();
    EXPECT_FALSE(frames.isSpriteFrameCached("off.png"));
    EXPECT_FALSE(frames.isSpriteFrameCached("on.png"));
    EXPECT_FALSE(frames.isSpriteFrameCached("logo_12-off.png"));
    // Exactly the view's 17 frames go: 2 + 14 + 1. Frames that others put in the cache stay.
    EXPECT_EQ(frames.getSpriteFrameCount(), before - 17u);
}

}  // namespace
}  // namespace livetest
