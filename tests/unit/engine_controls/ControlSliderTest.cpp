/*
 * Checks how a slider keeps its value within its limits, places its parts by that value and turns
 * touches into new values. A fixture helper builds the slider in the running scene and attaches a
 * handler that logs events and, for value changes, the value at that moment. Tests then either
 * call the setters or send touches, and compare both logs. Logs are cleared after set-up so that
 * they hold just the steps under test.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/ControlSlider.h"
#include "unit/engine_controls/ControlsFixture.h"

using namespace stage;
using stagetest::ControlsTest;
using stagetest::eventName;

namespace {

class ControlSliderTest : public ControlsTest {
protected:
    // The track is 200 x 10 and centred at (320, 568): x runs from 220 to 420, y from 563
    // to 573. The thumb is 20 x 30.
    ControlSlider* addSlider() {
        ControlSlider* s = ControlSlider::create(stagetest::kTrack.name, stagetest::kProgress.name,
                                                 stagetest::kThumb.name);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setPosition(320, 568);
        scene_->addChild(s);
        // This recorder is attached first, so it runs ahead of handlers a test adds later.
        s->addTargetWithActionForControlEvents(
            s,
            [this](Ref* sender, ControlEvent e) {
                log_.push_back(eventName(e));
                // Read while the event is delivered, which shows that the value is stored before
                // the change is reported.
                if (e == ControlEvent::ValueChanged) values_.push_back(static_cast<ControlSlider*>(sender)->getValue());
            },
            ControlEvent::AllEvents);
        return s;
    }

    // The order of events; the values go in a separate list because only value changes carry one.
    std::vector<std::string> log_;
    std::vector<float> values_;
};

}  // namespace

TEST_F(ControlSliderTest, MissingPictureGivesNoSlider) {
    // One picture that can't be loaded is enough to fail creation, even though the other two
    // exist.
    EXPECT_EQ(ControlSlider::create("no-such-track.png", stagetest::kProgress.name, stagetest::kThumb.name), nullptr);
    EXPECT_EQ(ControlSlider::create(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ControlSliderTest, ValueStaysBetweenMinimumAndMaximum) {
    struct Case {
        const char* name;
        std::function<void(ControlSlider*)> steps;
        float min, max, value;
        // Only real changes are reported. Setting -3 clamps to 0, where the value already is, so
        // nothing is logged. Raising the minimum to 10 pushes the value from 0 to 10, which is
        // reported before the 40 set afterwards. A limit that crosses the other one drags it
        // along, and the value with it.
        std::vector<float> reported;
    } cases[] = {
        {"defaults", [](ControlSlider*) {}, 0, 1, 0, {}},
        {"set in range", [](ControlSlider* s) { s->setValue(0.5f); }, 0, 1, 0.5f, {0.5f}},
        {"above the maximum", [](ControlSlider* s) { s->setValue(7); }, 0, 1, 1, {1}},
        {"below the minimum", [](ControlSlider* s) { s->setValue(-3); }, 0, 1, 0, {}},
        {"same value twice reports once", [](ControlSlider* s) { s->setValue(0.3f); s->setValue(0.3f); },
         0, 1, 0.3f, {0.3f}},
        {"layout order: min, max, value",
         [](ControlSlider* s) { s->setMinimumValue(10); s->setMaximumValue(100); s->setValue(40); },
         10, 100, 40, {10, 40}},
        {"minimum above the maximum lifts it",
         [](ControlSlider* s) { s->setValue(0.5f); s->setMinimumValue(5); }, 5, 5, 5, {0.5f, 5}},
        {"maximum below the minimum lowers it",
         [](ControlSlider* s) { s->setMinimumValue(-10); s->setValue(-2); s->setMaximumValue(-20); },
         -20, -20, -20, {-2, -20}},
        {"lowering the maximum clamps the value",
         [](ControlSlider* s) { s->setMaximumValue(100); s->setValue(80); s->setMaximumValue(50); },
         0, 50, 50, {80, 50}},
        {"all zero, as a layout without values", [](ControlSlider* s) { s->setMinimumValue(0); s->setMaximumValue(0); s->setValue(0); },
         0, 0, 0, {}},
        {"not a number is ignored", [](ControlSlider* s) { s->setValue(std::nanf("")); s->setMaximumValue(std::nanf("")); },
         0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        ControlSlider* s = addSlider();
        values_.clear();
        c.steps(s);
        EXPECT_FLOAT_EQ(s->getMinimumValue(), c.min) << c.name;
        EXPECT_FLOAT_EQ(s->getMaximumValue(), c.max) << c.name;
        EXPECT_FLOAT_EQ(s->getValue(), c.value) << c.name;
        EXPECT_EQ(values_, c.reported) << c.name;
        s->removeFromParent();
    }
}

TEST_F(ControlSliderTest, ProgressAndThumbFollowTheValue) {
    ControlSlider* s = addSlider();
    EXPECT_EQ(s->getContentSize(), Size(200, 10));
    s->setMinimumValue(0);
    s->setMaximumValue(200);
    s->setValue(50);
    // The progress picture (100 wide) is cut at a quarter and stretched to the track.
    EXPECT_FLOAT_EQ(s->getProgressSprite()->getTextureRect().size.width, 25);
    // The visible 25 points are scaled by 200 / 100 = 2, which gives 50, a quarter of the track.
    EXPECT_FLOAT_EQ(s->getProgressSprite()->getBoundingBox().size.width, 50);
    // The thumb's position is relative to the slider: 50 / 200 of a 200-wide track is x = 50.
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPosition().x, 50);
    s->setValue(200);
    EXPECT_FLOAT_EQ(s->getProgressSprite()->getBoundingBox().size.width, 200);
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPosition().x, 200);

    // A wider box stretches the track; the thumb keeps its size.
    s->setContentSize(Size(400, 10));
    EXPECT_FLOAT_EQ(s->getBackgroundSprite()->getBoundingBox().size.width, 400);
    // The value is still at its maximum, so the thumb must move to the new right end without a new
    // value being set.
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPosition().x, 400);
    EXPECT_EQ(s->getThumbSprite()->getBoundingBox().size, Size(20, 30));
    EXPECT_EQ(s->getBackgroundFileName(), stagetest::kTrack.name);
}

TEST_F(ControlSliderTest, TouchOnTheTrackOrThumbMovesTheValue) {
    ControlSlider* s = addSlider();
    // With a range of 0 to 100, a touch at x gives (x - 220) / 200 * 100.
    s->setMaximumValue(100);
    log_.clear();
    values_.clear();

    down(Point(270, 568));  // a quarter along the track
    move(Point(370, 568));
    move(Point(900, 900));  // far outside: the end of the track
    up(Point(900, 900));
    // Moves are reported as value changes and not as drags. The release repeats the last point, so
    // it adds no further change.
    EXPECT_EQ(log_, (std::vector<std::string>{"Down", "ValueChanged", "ValueChanged", "ValueChanged", "UpOutside"}));
    EXPECT_EQ(values_, (std::vector<float>{25, 75, 100}));
    EXPECT_FALSE(s->isTracking());

    // The thumb (at the right end now) reaches beyond the track's height.
    log_.clear();
    values_.clear();
    // The thumb is centred on x = 420 and is 30 high, so it reaches up to y = 583 while the track
    // stops at 573. Pressing at 418 gives 99, a change from 100.
    down(Point(418, 580));
    // The release itself moves the value, to 50, before the end of the touch is reported.
    up(Point(320, 568));
    EXPECT_EQ(log_, (std::vector<std::string>{"Down", "ValueChanged", "ValueChanged", "UpInside"}));
    EXPECT_FLOAT_EQ(s->getValue(), 50);

    // Above the track and away from the thumb: not the slider's.
    log_.clear();
    // The thumb now covers x from 310 to 330, so this point misses it, and y = 580 is above the
    // track.
    tap(Point(250, 580));
    EXPECT_TRUE(log_.empty());

    s->setEnabled(false);
    tap(Point(300, 568));
    EXPECT_TRUE(log_.empty());
    // An enabled slider would have gone to 40 for a tap at x = 300.
    EXPECT_FLOAT_EQ(s->getValue(), 50);
}

TEST_F(ControlSliderTest, ValueHandlerMayRemoveTheSlider) {
    ControlSlider* s = addSlider();
    s->addTargetWithActionForControlEvents(
        s, [](Ref* sender, ControlEvent) { static_cast<Node*>(sender)->removeFromParent(); },
        ControlEvent::ValueChanged);
    // The press changes the value from 0 to 0.4, so the slider is removed while it is still
    // handling the touch down. The move and release then have no slider to go to.
    down(Point(300, 568));
    move(Point(350, 568));
    up(Point(350, 568));
    frames(2);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}
