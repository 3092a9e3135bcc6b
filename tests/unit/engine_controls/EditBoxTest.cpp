/*
 * Checks how a text field gains and loses focus, edits UTF-8 text under a length limit and reports
 * to its delegate. Taps reach the box through the touch dispatcher, while typing is imitated by
 * calling insertText, deleteBackward and submit directly. A Listener turns each callback into a
 * line in log_, so one comparison checks both which calls came and in what order. Focus is shared
 * between boxes and read through the static getFocused, which is why a test with two boxes can
 * watch it pass from one to the other.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/EditBox.h"
#include "unit/engine_controls/ControlsFixture.h"

using namespace stage;
using stagetest::ControlsTest;

namespace {

// Logs every delegate call as "name:callback[:text]"; an engine object, held weakly.
class Listener : public Node, public EditBoxDelegate {
public:
    // The result is autoreleased, so it must be given an owner, here the scene, before the pool
    // next drains. The log is a bare pointer and has to outlive the listener's last callback.
    static Listener* create(std::vector<std::string>* log) {
        auto* l = new Listener();
        l->init();
        l->log_ = log;
        l->autorelease();
        return l;
    }
    void editBoxEditingDidBegin(EditBox* box) override { note(box, "begin"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override { note(box, "changed:" + text); }
    void editBoxEditingDidEnd(EditBox* box) override { note(box, "end"); }
    void editBoxReturn(EditBox* box) override {
        note(box, "return");
        // Runs after the entry is logged, because the callback may remove the box, and the note
        // needs the box's name.
        if (onReturn) onReturn(box);
    }
    std::function<void(EditBox*)> onReturn;

private:
    void note(EditBox* box, const std::string& what) { log_->push_back(box->getName() + ":" + what); }
    std::vector<std::string>* log_ = nullptr;
};

class EditBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        listener_ = Listener::create(&log_);
        // The scene becomes the listener's owner, so removing the listener from the scene is
        // enough to let it die.
        scene_->addChild(listener_);
    }

    // 300 x 60 boxes centred at (320, y).
    EditBox* addBox(const std::string& name, float y = 568) {
        EditBox* box = EditBox::create(Size(300, 60), Scale9Sprite::create(stagetest::kField.name));
        box->setName(name);
        box->setPosition(320, y);
        box->setDelegate(listener_);
        scene_->addChild(box);
        return box;
    }

    Listener* listener_ = nullptr;
    std::vector<std::string> log_;
};

const std::string kBullet = EditBox::kPasswordBullet;

}  // namespace

// With a height of 60, box a covers y 538 to 598 and box b y 270 to 330, so the two never overlap.
// The log shows that a hears its end before b hears its begin, and that the second tap on a adds
// no further begin.
TEST_F(EditBoxTest, TapInsideFocusesAndTapElsewhereEndsEditing) {
    EditBox* a = addBox("a", 568);
    EditBox* b = addBox("b", 300);
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    tap(Point(320, 568));
    EXPECT_EQ(EditBox::getFocused(), a);
    EXPECT_TRUE(a->isEditing());
    tap(Point(400, 580));  // inside again: keeps the focus
    EXPECT_EQ(EditBox::getFocused(), a);

    tap(Point(320, 300));  // the other box takes it
    EXPECT_EQ(EditBox::getFocused(), b);
    tap(Point(50, 1000));  // nothing there
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:begin", "a:end", "b:begin", "b:end"}));
}

TEST_F(EditBoxTest, DragAcrossTheBoxIsNoTap) {
    EditBox* box = addBox("box");
    // The finger travels 100 units but stays within x 170 to 470, so it is the distance moved that
    // spoils the tap, not leaving the box.
    down(Point(200, 568));
    move(Point(300, 570));
    up(Point(300, 570));
    EXPECT_FALSE(box->isEditing());
    down(Point(200, 568));
    // A shift of exactly kTapSlop still counts as a tap: the limit is inclusive.
    up(Point(200 + EditBox::kTapSlop, 568));
    EXPECT_TRUE(box->isEditing());
}

TEST_F(EditBoxTest, TouchOnAButtonAheadOfEverythingStillEndsEditingFirst) {
    EditBox* box = addBox("box");
    ControlButton* button = ControlButton::create();
    button->setPreferredSize(Size(100, 50));
    button->setPosition(320, 200);
    button->setTouchPriority(-2000);
    scene_->addChild(button);
    // Starts as true so that the test also fails if the button's action never runs.
    bool editingAtTouchDown = true;
    button->addTargetWithActionForControlEvents(
        button, [&](Ref*, ControlEvent) { editingAtTouchDown = box->isEditing(); }, ControlEvent::TouchDown);
    // Focus is set in code, so the tap on the button is the first touch and the only thing that
    // can end the editing.
    ASSERT_TRUE(box->focus());
    tap(Point(320, 200));
    EXPECT_FALSE(editingAtTouchDown);
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST_F(EditBoxTest, TypingHonoursTheMaximumLengthInCharacters) {
    EditBox* box = addBox("box");
    // The limit counts characters, not bytes: these Chinese characters take three bytes each in
    // UTF-8, so a full box of five holds 15 bytes.
    box->setMaxLength(5);
    box->insertText("你好");  // not focused: ignored
    EXPECT_EQ(box->getText(), "");
    ASSERT_TRUE(box->focus());

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* text;
    } steps[] = {
        {"two characters", [&] { box->insertText("你好"); }, "你好"},
        {"cut at the limit", [&] { box->insertText("世界測試"); }, "你好世界測"},
        {"full: nothing more", [&] { box->insertText("a"); }, "你好世界測"},
        {"delete one character, not one byte", [&] { box->deleteBackward(); }, "你好世界"},
        {"mixed widths", [&] { box->insertText("x"); }, "你好世界x"},
        {"delete ascii", [&] { box->deleteBackward(); }, "你好世界"},
    };
    // The steps build on each other and must keep their order. After two characters there is room
    // for three, so four more are cut to three; the next insert finds the box full and changes
    // nothing.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(box->getText(), s.text) << s.name;
    }
    EXPECT_EQ(box->getTextLength(), 4u);
    EXPECT_EQ(box->getDisplayLabel()->getString(), "你好世界");
    // Only real changes are reported.
    EXPECT_EQ(log_, (std::vector<std::string>{"box:begin", "box:changed:你好", "box:changed:你好世界測",
                                              "box:changed:你好世界", "box:changed:你好世界x",
                                              "box:changed:你好世界"}));
}

TEST_F(EditBoxTest, TextIsCleanUtf8CutToTheLimit) {
    EditBox* box = addBox("box");
    struct Case {
        const char* name;
        int maxLength;
        // Some inputs are written as two adjacent literals because a hex escape swallows each hex
        // digit after it: without the gap, the b after \xFF would be read as part of the number.
        std::string in;
        std::string out;
    } cases[] = {
        {"stray bytes dropped", 0, "a\xFF" "b\x80" "c", "abc"},
        {"truncated sequence dropped", 0, "ab\xE4\xBD", "ab"},
        {"overlong form dropped", 0, "a\xC0\xAF" "b", "ab"},
        {"surrogate dropped", 0, "a\xED\xA0\x80" "b", "ab"},
        {"control characters dropped", 0, "a\tb\nc\x7F", "abc"},
        {"four-byte characters count once", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"},
        {"set text is cut", 3, "帳號密碼", "帳號密"},
        {"negative limit means none", -4, "帳號密碼", "帳號密碼"},
    };
    for (const Case& c : cases) {
        // The limit is set before the text so that setText itself does the cutting. Zero and
        // negative values both mean no limit.
        box->setMaxLength(c.maxLength);
        box->setText(c.in);
        EXPECT_EQ(box->getText(), c.out) << c.name;
    }
    box->setMaxLength(0);
    box->setText("abcdef");
    // Lowering the limit shortens text that is already there, and this too goes unreported to the
    // delegate.
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "ab");
    // Changes made in code are not the user's typing.
    EXPECT_TRUE(log_.empty());
}

TEST_F(EditBoxTest, PasswordShowsBulletsAndKeepsTheText) {
    EditBox* box = addBox("box");
    box->setPlaceHolder("密碼");
    box->setFontColor(Color3B(10, 20, 30));
    // The pointer is fetched once and used to the end, so the box has to keep the same label while
    // it switches between placeholder, bullets and plain text.
    Label* shown = box->getDisplayLabel();
    EXPECT_EQ(shown->getString(), "密碼");
    EXPECT_EQ(shown->getColor(), box->getPlaceholderFontColor());

    box->setInputFlag(EditBox::InputFlag::Password);
    box->setText("pa密s");
    EXPECT_EQ(box->getText(), "pa密s");
    // One bullet per character: the text has four characters but six bytes, so counting bytes
    // would show six.
    EXPECT_EQ(shown->getString(), kBullet + kBullet + kBullet + kBullet);
    EXPECT_EQ(shown->getColor(), Color3B(10, 20, 30));

    // Sensitive, unlike Password, leaves the text readable, and the switch takes effect at once
    // without the text being set again.
    box->setInputFlag(EditBox::InputFlag::Sensitive);
    EXPECT_EQ(shown->getString(), "pa密s");
    box->setText("");
    EXPECT_EQ(shown->getString(), "密碼");
    // The label is a child of the box, on the left and in the middle.
    EXPECT_EQ(shown->getParent(), box);
    EXPECT_FLOAT_EQ(shown->getBoundingBox().getMinX(), EditBox::kTextPadding);
    // Half the box height of 60, measured in the box's own coordinates because the label is its
    // child.
    EXPECT_FLOAT_EQ(shown->getBoundingBox().getMidY(), 30);
    EXPECT_EQ(box->getBackgroundFileName(), stagetest::kField.name);
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(300, 60));
}

TEST_F(EditBoxTest, ReturnEndsEditingThenReports) {
    EditBox* box = addBox("box");
    ASSERT_TRUE(box->focus());
    box->insertText("abc");
    // Editing ends before the return is reported, so a delegate that reacts to the return finds
    // the box no longer focused.
    box->submit();
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    box->submit();  // not editing: nothing
    box->blur();
    EXPECT_EQ(log_, (std::vector<std::string>{"box:begin", "box:changed:abc", "box:end", "box:return"}));
}

TEST_F(EditBoxTest, FocusNeedsAnEnabledBoxInTheScene) {
    EditBox* box = addBox("box");
    box->setEnabled(false);
    // A disabled box refuses both ways in: the tap and the direct call to focus.
    tap(Point(320, 568));
    EXPECT_FALSE(box->focus());
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    box->setEnabled(true);
    ASSERT_TRUE(box->focus());
    box->setEnabled(false);  // disabling ends the editing
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    // Enabled but never added to a scene, which alone is enough for focus to fail. It is also
    // created without a background sprite.
    EditBox* loose = EditBox::create(Size(10, 10), nullptr);
    EXPECT_FALSE(loose->focus());

    box->setEnabled(true);
    // The box is enabled again first, so that being hidden is the only reason left for the tap to
    // be ignored.
    box->setVisible(false);
    tap(Point(320, 568));
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST_F(EditBoxTest, LeavingTheSceneOrDyingDropsTheFocus) {
    WeakRef<EditBox> weak;
    {
        EditBox* box = addBox("box");
        weak.reset(box);
        ASSERT_TRUE(box->focus());
        // Removal ends the editing at once, and the delegate still hears the end.
        box->removeFromParent();
        EXPECT_EQ(EditBox::getFocused(), nullptr);
        EXPECT_EQ(log_, (std::vector<std::string>{"box:begin", "box:end"}));
    }
    // Destruction is checked only after a frame, since until then the removed box may still be
    // held.
    frames(1);
    EXPECT_TRUE(weak.expired());
    // No watcher is left behind: a touch goes where it always went.
    tap(Point(320, 568));
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}

TEST_F(EditBoxTest, DeadDelegateIsNotCalled) {
    EditBox* box = addBox("box");
    // The listener dies with this removal, so listener_ must not be used in the rest of the test.
    listener_->removeFromParent();
    frames(1);
    EXPECT_EQ(box->getDelegate(), nullptr);
    // The box goes on working without a delegate: focus, typing and submit behave as usual and
    // just report to nobody.
    ASSERT_TRUE(box->focus());
    box->insertText("x");
    box->submit();
    EXPECT_EQ(box->getText(), "x");
    EXPECT_TRUE(log_.empty());
}

TEST_F(EditBoxTest, DelegateMayRemoveTheBoxOnReturn) {
    EditBox* box = addBox("box");
    WeakRef<EditBox> weak(box);
    // The box is removed from inside its own submit call, so submit must cope with losing its
    // parent before it returns.
    listener_->onReturn = [](EditBox* b) { b->removeFromParent(); };
    tap(Point(320, 568));
    // The box is reached through getFocused here, which also checks that the tap gave it the
    // focus; a null result would crash the test.
    EditBox::getFocused()->insertText("送出");
    EditBox::getFocused()->submit();
    frames(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log_, (std::vector<std::string>{"box:begin", "box:changed:送出", "box:end", "box:return"}));
}
