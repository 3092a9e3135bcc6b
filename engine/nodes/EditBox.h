#pragma once
// A one-line text field: a stretchable background and a label that shows the text (or
// the placeholder while the text is empty).
//
// Focus: at most one edit box in the process has the focus (getFocused(), held weakly).
// A tap that goes down and comes up inside an enabled, visible box, without moving more
// than kTapSlop on the way (a drag of the page it sits on is no tap), gives it the focus;
// while it has it, the host types into it (insertText, deleteBackward, submit). A touch
// going down anywhere outside the box, the return key (submit), another box taking the
// focus, blur() or the box leaving the scene ends the editing. The box watches touches
// ahead of every other handler while it has the focus, without claiming any.
//
// Text: UTF-8 without control characters; invalid bytes are dropped. The maximum length
// counts characters (code points), not bytes; 0 means no limit. Typing past it keeps what
// fits. setText and setMaxLength cut the text to the limit as well.
//
// Password input shows one "●" per character; getText() still gives the real text. The
// input mode and the remaining flags are hints for the host's keyboard.
//
// The delegate hears of the user's editing only (focus, typing, return), never of changes
// made in code. It is not owned and is held weakly when it is an engine object.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/DelegateLink.h"
#include "engine/nodes/EditBoxDelegate.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"

namespace stage {

class EditBox : public Control {
public:
    enum class InputMode { Any, EmailAddr, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go };

    // What a password shows in place of each character.
    static constexpr const char* kPasswordBullet = "\xE2\x97\x8F";  // U+25CF BLACK CIRCLE
    // Design points a tap may move and still focus the box.
    static constexpr float kTapSlop = 10.f;
    // Room between the left edge and the text.
    static constexpr float kTextPadding = 8.f;
    static constexpr float kDefaultFontSize = 30.f;

    // `background` may be null (no background drawn).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    virtual bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    // -- Text ---------------------------------------------------------------------------
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    // The number of characters of the text.
    std::size_t getTextLength() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeHolder_; }
    // Negative counts as 0 (no limit).
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }

    // -- Look ---------------------------------------------------------------------------
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }
    // The label drawn: the text, its bullets, or the placeholder.
    Label* getDisplayLabel() const { return label_.get(); }
    Scale9Sprite* getBackground() const { return background_.get(); }
    // The background's picture file name, "" without one.
    std::string getBackgroundFileName() const;
    void setContentSize(const Size& size) override;

    // -- Keyboard hints -----------------------------------------------------------------
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    // Password also changes what is shown.
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    // -- Delegate -----------------------------------------------------------------------
    void setDelegate(EditBoxDelegate* delegate) { delegate_.reset(delegate); }
    EditBoxDelegate* getDelegate() const { return delegate_.get(); }

    // -- Focus and typing ---------------------------------------------------------------
    // The box that has the focus, or null.
    static EditBox* getFocused();
    bool isEditing() const { return getFocused() == this; }
    // Takes the focus (from any other box first). Only an enabled box in the running
    // scene can; false otherwise.
    bool focus();
    // Ends the editing; nothing when the box does not have the focus.
    void blur();
    // Typing, honoured only while the box has the focus.
    void insertText(const std::string& text);
    void deleteBackward();
    // The return key: ends the editing, then tells the delegate.
    void submit();
    // OK on the box while it is being edited is the return key; otherwise a tap.
    bool performFocusAction() override;
    // Moving the focus away ends the editing, as a touch elsewhere does.
    void didLoseFocus() override { blur(); }

    // -- Touches and life ---------------------------------------------------------------
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    EditBox();
    ~EditBox() override;

    void didChangeState() override;
    bool isFocusableByDefault() const override { return true; }
    // Shows the text, bullets or placeholder and places the parts.
    virtual void needsLayout();

private:
    class FocusWatcher;

    // Clean text cut to the maximum length.
    std::string fitted(const std::string& text) const;
    void dropWatcher();

    RefPtr<Scale9Sprite> background_;
    RefPtr<Label> label_;
    RefPtr<FocusWatcher> watcher_;  // registered with the touch dispatcher while focused
    DelegateLink<EditBoxDelegate> delegate_;

    std::string text_;
    std::string placeHolder_;
    int maxLength_ = 0;
    std::string fontName_ = Label::kDefaultFontName;
    float fontSize_ = kDefaultFontSize;
    Color3B fontColor_ = Color3B::black();
    Color3B placeholderColor_ = Color3B(153, 153, 153);
    InputMode inputMode_ = InputMode::Any;
    InputFlag inputFlag_ = InputFlag::InitialCapsAllCharacters;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    int touchId_ = -1;
};

}  // namespace stage
