/*
 * Implements a text field in which stored UTF-8 text, its display and a process-wide typing focus
 * are kept in step. Text from outside passes through cleanText() before it is stored, so later
 * code can count and cut characters by looking at byte patterns alone. Changes to text or look end
 * in needsLayout(), which rebuilds the label from the stored fields. A tap leads from
 * onTouchBegan() through onTouchEnded() to focus(), which records the box in focusedBox() and
 * registers a watcher; blur() undoes both. Delegate calls come after the state change and run with
 * the box and an engine-object delegate held.
 */
#include "engine/nodes/EditBox.h"

#include <algorithm>
#include <limits>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0 when there is none there
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a
// truncated sequence).
std::size_t sequenceAt(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    // A lead of 0x80 to 0xBF is a continuation byte and gets length 0. The size test below must
    // come before the loop reads the following bytes.
    std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (len == 0 || lead > 0xF4 || i + len > s.size()) return 0;
    // The mask strips the length bits from the lead byte. For E2 97 8F, len is 3 and the mask
    // 0x0F, so cp goes from 0x2 to 0x97 to 0x25CF.
    unsigned cp = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by len. C0 80 decodes to 0, below the
    // 0x80 needed for two bytes, and is rejected as overlong.
    static const unsigned kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// The well-formed characters of `text` other than control characters, at most
// `maxChars` of them (0: all).
std::string cleanText(const std::string& text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = sequenceAt(text, i);
        if (len == 0) {
            // Skipping a single byte lets a valid character right after a broken sequence still be
            // found.
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (len > 1 || (c >= 0x20 && c != 0x7F)) {
            if (maxChars > 0 && chars == maxChars) break;
            out.append(text, i, len);
            ++chars;
        }
        i += len;
    }
    return out;
}

// The number of characters of clean text.
std::size_t characterCount(const std::string& text) {
    std::size_t chars = 0;
    for (unsigned char c : text) {
        // Counts the bytes that start a character, which is right only for well-formed text: "a●"
        // has four bytes and gives 2.
        if ((c & 0xC0) != 0x80) ++chars;
    }
    return chars;
}

// The process-wide focus: the box typing goes to.
WeakRef<EditBox>& focusedBox() {
    static WeakRef<EditBox> box;
    return box;
}

TouchDispatcher* touchDispatcher() { return Director::getInstance()->getTouchDispatcher(); }

}  // namespace

// Sees every touch first while its box has the focus, claims none, and ends the editing
// when a touch goes down outside the box.
class EditBox::FocusWatcher : public Ref, public TargetedTouchDelegate {
public:
    explicit FocusWatcher(EditBox* box) : box_(box) {}

    bool onTouchBegan(Touch* touch) override {
        EditBox* box = box_.get();
        // blur() drops the box's reference to this watcher, so nothing after the call may read
        // box_.
        if (box && box->isEditing() && !box->isTouchInside(touch)) box->blur();
        return false;
    }

private:
    // Weak because the box owns the watcher; a strong reference back would keep both alive.
    WeakRef<EditBox> box_;
};

EditBox::EditBox() = default;

EditBox::~EditBox() {
    dropWatcher();
    // Compares the raw link, since getFocused() already rejects a box without references. For the
    // same reason blur() would do nothing here, and the delegate is not told.
    if (focusedBox().get() == this) focusedBox().reset();
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    return autoreleasedOrNull(box, box->initWithSizeAndBackgroundSprite(size, background));
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Control::init()) return false;
    if (background) {
        // Leaving its old parent may drop the last reference to the background, so it is held
        // until background_ and addChild() have taken it.
        RefPtr<Scale9Sprite> keep(background);
        background->removeFromParent(false);
        background_ = background;
        addChild(background, 0);
    }
    label_ = Label::create("", fontName_, fontSize_);
    label_->setAnchorPoint(Point(0, 0.5f));
    addChild(label_.get(), 1);
    // Comes last because needsLayout() does nothing until label_ exists.
    setContentSize(size);
    return true;
}

// -- Text -----------------------------------------------------------------------------------

std::string EditBox::fitted(const std::string& text) const {
    return cleanText(text, static_cast<std::size_t>(maxLength_));
}

void EditBox::setText(const std::string& text) {
    text_ = fitted(text);
    needsLayout();
}

std::size_t EditBox::getTextLength() const { return characterCount(text_); }

void EditBox::setPlaceHolder(const std::string& text) {
    placeHolder_ = cleanText(text, 0);
    needsLayout();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters > 0 ? characters : 0;
    // The cut is permanent: raising the limit later does not bring characters back.
    text_ = fitted(text_);
    needsLayout();
}

// -- Look -----------------------------------------------------------------------------------

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName.empty() ? Label::kDefaultFontName : fontName;
    fontSize_ = fontSize > 0 ? fontSize : 0;
    needsLayout();
}

void EditBox::setFontName(const std::string& fontName) { setFont(fontName, fontSize_); }
void EditBox::setFontSize(float fontSize) { setFont(fontName_, fontSize); }

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    needsLayout();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    needsLayout();
}

std::string EditBox::getBackgroundFileName() const {
    return background_ ? background_->getFileName() : std::string();
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(0.f, size.width), std::max(0.f, size.height)));
    needsLayout();
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    needsLayout();
}

void EditBox::didChangeState() {
    if (!isEnabled()) blur();
}

void EditBox::needsLayout() {
    if (!label_) return;
    const Size& size = getContentSize();
    if (background_) {
        background_->setPreferredSize(size);
        const Point& anchor = background_->getAnchorPoint();
        // Offsetting by the anchor makes the background cover the box whatever its anchor: in a
        // 200 x 60 box, an anchor of (0.5, 0.5) puts it at (100, 30).
        background_->setPosition(size.width * anchor.x, size.height * anchor.y);
    }
    std::string shown;
    if (text_.empty()) {
        shown = placeHolder_;
    } else if (inputFlag_ == InputFlag::Password) {
        std::size_t chars = characterCount(text_);
        // The bullet takes three bytes in UTF-8.
        shown.reserve(chars * 3);
        for (std::size_t i = 0; i < chars; ++i) shown += kPasswordBullet;
    } else {
        shown = text_;
    }
    label_->setFontName(fontName_);
    label_->setFontSize(fontSize_);
    label_->setString(shown);
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
    label_->setAnchorPoint(Point(0, 0.5f));
    label_->setPosition(kTextPadding, size.height / 2);
}

// -- Focus and typing -----------------------------------------------------------------------

EditBox* EditBox::getFocused() {
    EditBox* box = focusedBox().get();
    return box && box->getReferenceCount() > 0 ? box : nullptr;
}

bool EditBox::focus() {
    if (isEditing()) return true;
    if (!isEnabled() || !isRunning()) return false;
    RefPtr<EditBox> protector(this);
    // The other box loses its focus, and its delegate hears of it, before this one is recorded.
    if (EditBox* other = getFocused()) other->blur();
    focusedBox().reset(this);
    watcher_ = new FocusWatcher(this);
    watcher_->release();  // the member holds it
    // The lowest int puts the watcher ahead even of menus at -128.
    touchDispatcher()->addTargetedDelegate(watcher_.get(), std::numeric_limits<int>::min(), false);
    if (EditBoxDelegate* delegate = delegate_.get()) {
        RefPtr<Ref> keep = delegate_.hold();
        delegate->editBoxEditingDidBegin(this);
    }
    return true;
}

void EditBox::dropWatcher() {
    if (!watcher_) return;
    touchDispatcher()->removeDelegate(static_cast<Ref*>(watcher_.get()));
    watcher_.reset();
}

bool EditBox::performFocusAction() {
    if (Node::performFocusAction()) return true;
    if (!isEditing()) return false;
    submit();
    return true;
}

void EditBox::blur() {
    if (!isEditing()) return;
    RefPtr<EditBox> protector(this);
    // Focus and watcher go before the delegate is told, so a nested blur() returns at once and a
    // focus() from the callback registers a fresh watcher that stays.
    focusedBox().reset();
    dropWatcher();
    if (EditBoxDelegate* delegate = delegate_.get()) {
        RefPtr<Ref> keep = delegate_.hold();
        delegate->editBoxEditingDidEnd(this);
    }
}

void EditBox::insertText(const std::string& text) {
    if (!isEditing()) return;
    std::size_t room = 0;  // 0: no limit
    if (maxLength_ > 0) {
        std::size_t used = characterCount(text_);
        std::size_t limit = static_cast<std::size_t>(maxLength_);
        // A full box must return here, because a room of 0 would mean no limit to cleanText().
        // With a limit of 5 and 3 used, room is 2.
        if (used >= limit) return;
        room = limit - used;
    }
    std::string piece = cleanText(text, room);
    if (piece.empty()) return;
    text_ += piece;
    needsLayout();
    RefPtr<EditBox> protector(this);
    if (EditBoxDelegate* delegate = delegate_.get()) {
        RefPtr<Ref> keep = delegate_.hold();
        delegate->editBoxTextChanged(this, text_);
    }
}

void EditBox::deleteBackward() {
    if (!isEditing() || text_.empty()) return;
    // Steps back to the lead byte of the last character: for "a●", end moves from 3 to 1 and the
    // erase leaves "a".
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    needsLayout();
    RefPtr<EditBox> protector(this);
    if (EditBoxDelegate* delegate = delegate_.get()) {
        RefPtr<Ref> keep = delegate_.hold();
        delegate->editBoxTextChanged(this, text_);
    }
}

void EditBox::submit() {
    if (!isEditing()) return;
    RefPtr<EditBox> protector(this);
    blur();
    // Read again after blur(), since editBoxEditingDidEnd may have changed the delegate.
    if (EditBoxDelegate* delegate = delegate_.get()) {
        RefPtr<Ref> keep = delegate_.hold();
        delegate->editBoxReturn(this);
    }
}

// -- Touches and life -----------------------------------------------------------------------

bool EditBox::onTouchBegan(Touch* touch) {
    // A touchId_ of -1 means no touch is followed; a second finger is refused until the first is
    // done.
    if (touchId_ >= 0 || !canClaimTouch(touch)) return false;
    touchId_ = touch->getID();
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void EditBox::onTouchEnded(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    bool inside = isTouchInside(touch);
    bool tapped = touch->getLocation().distance(touch->getStartLocation()) <= kTapSlop;
    RefPtr<EditBox> protector(this);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    // Visibility is tested after the actions have run, as a handler may have hidden the box;
    // focus() checks enabled and running itself.
    if (inside && tapped && isVisibleInTree()) focus();
}

void EditBox::onTouchCancelled(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void EditBox::onExit() {
    touchId_ = -1;
    blur();
    Control::onExit();
}

}  // namespace stage
