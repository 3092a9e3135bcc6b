/*
 * Builds a modal box in one of three kinds and runs its actions. A factory runs the initialiser of
 * its kind, which prepares the layer through initBox and then lays the box out; the layouts share
 * buildFrame, and the two confirmations also share addConfirmRow. The layouts fill the weak part
 * pointers that setMessage, cancel and leaveCallback work from, so a layout has to run before any
 * of these. setMessage may tear the information box down and lay it out again, so part pointers
 * fetched before it must be fetched anew. The delete box's actions come from its caller, while the
 * other kinds connect theirs in their layouts.
 */
#include "Classes/screens/frame/PopUpBox.h"

#include "Classes/SceneBase.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "Tahoma";
constexpr const char* kCloseOff = "close icon_off.png";
constexpr const char* kCloseOn = "close icon_on.png";
constexpr const char* kConfirmOff = "Confirm btn_off.png";
constexpr const char* kConfirmOn = "Confirm btn_on.png";
constexpr const char* kCancelOff = "Cancel btn_off.png";
constexpr const char* kCancelOn = "Cancel btn_on.png";
constexpr const char* kSeparator = "line.png";
constexpr const char* kTitlePlaceholder = "sampleTitle";
constexpr const char* kDeleteQuestion = "確定要刪除所選取的影片?";
constexpr const char* kLeaveQuestion = "是否確定離開?";
// The body is opaque: a box's text must read the same whatever page lies behind it.
const stage::Color4B kBodyColour(16, 16, 20, 255);
// Used for the shown text and for the probe in fittedSize; the two must agree, or the measured
// height no longer matches the text on screen.
constexpr float kContentFontSize = 30;
// Room above and below the information box's text, as a part of the body's width.
constexpr float kContentMargin = 0.05f;

// Builds a box of one kind: construct, run the kind's initialiser, hand to the pool.
template <class Init>
PopUpBox* build(PopUpBox* box, Init init) {
    return stage::autoreleasedOrNull(box, init(box));
}

}  // namespace

// -- Factories ------------------------------------------------------------------------------

PopUpBox* PopUpBox::create(const stage::Size& size) {
    return build(new PopUpBox(), [&](PopUpBox* box) { return box->initWithSize(size); });
}

PopUpBox* PopUpBox::createDeleteBox(const stage::Size& size) {
    return build(new PopUpBox(), [&](PopUpBox* box) { return box->initDeleteSize(size); });
}

PopUpBox* PopUpBox::createLeaveBox(const stage::Size& size) {
    return build(new PopUpBox(), [&](PopUpBox* box) { return box->initLeaveSize(size); });
}

// -- Initialisers ---------------------------------------------------------------------------

bool PopUpBox::initBox() {
    if (!FBaseScene::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Keys stay in the box while it is shown, and go back where they were when it goes.
    setFocusScope(true);
    return true;
}

bool PopUpBox::initDeleteSize(const stage::Size& size) { return initDelete(size); }

bool PopUpBox::initWithSize(const stage::Size& size) { return init(size); }

bool PopUpBox::initLeaveSize(const stage::Size& size) { return initLeave(size); }

bool PopUpBox::initLeave(const stage::Size& size) {
    if (!initBox()) return false;
    // cancel() picks its behaviour by this kind. The information box sets none, because
    // Information is the member's default.
    m_kind = Kind::Leave;
    setLeaveLayout(size);
    return true;
}

bool PopUpBox::initDelete(const stage::Size& size) {
    if (!initBox()) return false;
    m_kind = Kind::Delete;
    setDeleteLayout(size);
    return true;
}

bool PopUpBox::init(const stage::Size& size) {
    if (!initBox()) return false;
    // Kept apart from m_shownSize, which each layout overwrites: this stays the upper limit, so a
    // long message can grow the box again after a short one has shrunk it.
    m_largestSize = size;
    setMainLayout(size);
    return true;
}

// -- Layouts --------------------------------------------------------------------------------

PopUpBox::Frame PopUpBox::buildFrame(const stage::Size& size, const stage::Point& centre) {
    const float w = size.width;
    // The close icon's height is also the title bar's height. The other methods measure the same
    // picture again, so all of them must keep using one file.
    const float h = SceneBase::getSizeByFile(kCloseOff).height;
    const stage::Size win = SceneBase::getWinSize();
    Frame frame;

    // Added before the content layer so that it lies behind the box; alpha 100 of 255 darkens the
    // page by about 39 percent.
    if (stage::ColorLayer* dim = stage::ColorLayer::create(stage::Color4B(0, 0, 0, 100), win.width, win.height))
        addChild(dim);

    // The content layer's origin is the box's centre; the bars hang around it.
    frame.content = stage::Layer::create();
    frame.content->setContentSize(size);
    frame.content->setPosition(centre);
    addChild(frame.content);

    stage::ColorLayer* title = stage::ColorLayer::create(getCCC4ByType(1), w, h);
    // The bars together sit h/2 below the content layer's origin. With a size height of 400 and h
    // = 60 the title spans 110 to 170 and the body -230 to 110, so the box runs from -230 to 170,
    // with its middle at -30.
    title->setPosition(-w / 2, size.height / 2 - 3 * h / 2);
    stage::ColorLayer* body = stage::ColorLayer::create(kBodyColour, w, size.height - h);
    body->setPosition(-w / 2, -size.height / 2 - h / 2);
    frame.content->addChild(title);
    frame.content->addChild(body);
    frame.title = title;
    frame.body = body;
    m_pTitleBar = title;
    m_pBody = body;
    return frame;
}

// Places the button but connects no action: the information layout connects its own, and
// setCancelButtonCallback serves the delete box.
stage::ControlButton* PopUpBox::addCloseButton(const Frame& frame, const stage::Size& size) {
    const float h = SceneBase::getSizeByFile(kCloseOff).height;
    stage::ControlButton* close = SceneBase::getButtonByFile(kCloseOff, kCloseOn);
    close->setAnchorPoint(stage::Point(1, 1));
    // The title bar's upper-right corner.
    close->setPosition(size.width / 2, (size.height - h) / 2);
    close->setTouchPriority(kBoxButtonPriority);
    frame.content->addChild(close, 1);
    m_pCloseButton = close;
    return close;
}

void PopUpBox::addConfirmRow(const Frame& frame, const stage::Size& size, int buttonPriority) {
    const stage::Size body = frame.body->getContentSize();
    if (stage::Sprite* line = stage::Sprite::create(kSeparator)) {
        const stage::Size own = line->getContentSize();
        // A picture without size would make the scale factors below divide by zero. Otherwise the
        // line is stretched to 0.9 of the box's width and a thickness of 2.
        if (own.width > 0 && own.height > 0) {
            line->setScaleX(0.9f * size.width / own.width);
            line->setScaleY(2.f / own.height);
        }
        line->setPosition(body.width / 2, body.height / 2);
        frame.body->addChild(line);
    }
    stage::ControlButton* confirm = SceneBase::getButtonByFile(kConfirmOff, kConfirmOn);
    confirm->setPosition(body.width / 4, body.height / 4);
    confirm->setTouchPriority(buttonPriority);
    frame.body->addChild(confirm);
    stage::ControlButton* cancel = SceneBase::getButtonByFile(kCancelOff, kCancelOn);
    cancel->setPosition(3 * body.width / 4, body.height / 4);
    cancel->setTouchPriority(buttonPriority);
    // The focus starts on the choice that changes nothing.
    cancel->setFocusPreferred(true);
    frame.body->addChild(cancel);
    // The priority also tells the two confirmations apart: it decides which pair of members
    // receives the buttons, and so which getters return them. Giving both boxes the same priority
    // would leave one pair null and its actions unconnected.
    if (buttonPriority == kLeaveButtonPriority) {
        m_pConfirmButton = confirm;
        m_pCancelButton = cancel;
    } else {
        m_pDeleteConfirmButton = confirm;
        m_pDeleteCancelButton = cancel;
    }
}

void PopUpBox::setMainLayout(const stage::Size& size) {
    const stage::Size win = SceneBase::getWinSize();
    const float h = SceneBase::getSizeByFile(kCloseOff).height;
    m_shownSize = size;
    // The extra h/2 makes up for the frame hanging h/2 below its origin, so this box stands
    // exactly in the window's middle.
    Frame frame = buildFrame(size, stage::Point(win.width / 2, win.height / 2 + h / 2));

    const stage::Size bar = frame.title->getContentSize();
    stage::Label* title = stage::Label::create(kTitlePlaceholder, kFont, 30, bar, stage::TextHAlignment::Center,
                                               stage::TextVAlignment::Center);
    title->setColor(stage::Color3B(0, 0, 0));
    title->setPosition(bar.width / 2, bar.height / 2);
    frame.title->addChild(title);
    m_pTitleLabel = title;

    const stage::Size body = frame.body->getContentSize();
    // The text starts 0.025 x the width below the title bar and stays inside the body.
    const float inset = 0.025f * body.width;
    stage::Label* content =
        stage::Label::create("", kFont, kContentFontSize, stage::Size(0.95f * body.width, body.height - 2 * inset),
                             stage::TextHAlignment::Left, stage::TextVAlignment::Top);
    content->setColor(stage::Color3B(255, 255, 255));
    content->setPosition(body.width / 2, body.height / 2);
    frame.body->addChild(content);
    m_pContentLabel = content;

    // Connected here rather than in init because a new layout from setMessage creates a new close
    // button.
    connect(addCloseButton(frame, size), this, &PopUpBox::closeButtonCallback, stage::ControlEvent::TouchUpInside);
}

void PopUpBox::setDeleteLayout(const stage::Size& size) {
    const stage::Size win = SceneBase::getWinSize();
    Frame frame = buildFrame(size, stage::Point(win.width / 2, 0.62f * win.height));

    const stage::Size body = frame.body->getContentSize();
    stage::Label* question = stage::Label::create(kDeleteQuestion, kFont, 36);
    question->setColor(stage::Color3B(255, 255, 255));
    question->setPosition(body.width / 2, 0.75f * body.height);
    frame.body->addChild(question);

    addConfirmRow(frame, size, kBoxButtonPriority);
    // The caller's cancel action also closes: setCancelButtonCallback.
    addCloseButton(frame, size);
}

void PopUpBox::setLeaveLayout(const stage::Size& size) {
    const stage::Size win = SceneBase::getWinSize();
    Frame frame = buildFrame(size, stage::Point(win.width / 2, 0.48f * win.height));

    const stage::Size body = frame.body->getContentSize();
    // The label is as high as the body but centred at three quarters of it, so the question's
    // middle falls halfway between the separator and the body's top. The 72 leaves 36 free on each
    // side when it wraps.
    stage::Label* question =
        stage::Label::create(kLeaveQuestion, kFont, 36, stage::Size(body.width - 72, body.height),
                             stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    question->setColor(stage::Color3B(255, 255, 255));
    question->setPosition(body.width / 2, 0.75f * body.height);
    frame.body->addChild(question);

    addConfirmRow(frame, size, kLeaveButtonPriority);
    // Has to follow addConfirmRow, which sets both pointers; connect silently skips a null button.
    connect(getConfirmButton(), this, &PopUpBox::leaveCallback, stage::ControlEvent::TouchUpInside);
    connect(getCancelButton(), this, &PopUpBox::leaveCallback, stage::ControlEvent::TouchUpInside);
}

// -- Operations -----------------------------------------------------------------------------

void PopUpBox::setMessage(const std::string& title, const std::string& content) {
    // Only the information layout creates this label, so on the confirmation boxes the call does
    // nothing.
    if (!getContentLabel()) return;
    // The box shrinks to its text, up to the size it was made with; a longer text scrolls
    // off the body's end rather than past the window.
    const stage::Size fitted = fittedSize(content);
    // Comparing heights is enough, as fittedSize keeps the width. The new layout starts with
    // placeholder texts and new labels, which is why the labels are fetched and filled after it.
    if (fitted.height != m_shownSize.height) {
        removeAllChildren(true);
        setMainLayout(fitted);
    }
    if (stage::Label* label = getTitleLabel()) label->setString(title);
    if (stage::Label* label = getContentLabel()) label->setString(content);
}

stage::Size PopUpBox::fittedSize(const std::string& content) const {
    const float h = SceneBase::getSizeByFile(kCloseOff).height;
    const float bodyWidth = m_largestSize.width;
    // A label used only for measuring and never added to the tree. It wraps at the same 0.95 of
    // the width as the shown text, with height 0 so that the text sets its own height.
    stage::RefPtr<stage::Label> probe(
        stage::Label::create(content, kFont, kContentFontSize, stage::Size(0.95f * bodyWidth, 0),
                             stage::TextHAlignment::Left, stage::TextVAlignment::Top));
    const float text = probe ? probe->getContentSize().height : 0;
    // With width 800, h = 60 and a text 200 high this gives 60 + 200 + 80 = 340. The body is then
    // 280 and the label in it 240 high, enough for the text.
    const float wanted = h + text + 2 * kContentMargin * bodyWidth;
    // At least three title bars high, but the original height wins over that minimum. With h = 60
    // and a limit of 500, a wanted 160 becomes 180 and a wanted 740 becomes 500.
    return stage::Size(m_largestSize.width, std::min(m_largestSize.height, std::max(wanted, 3 * h)));
}

void PopUpBox::closeButtonCallback(stage::Ref*, stage::ControlEvent) {
    // Leaving the parent may drop the last reference to the box, so this one keeps it alive until
    // the method returns.
    stage::RefPtr<PopUpBox> protector(this);
    removeAllChildren(true);
    removeFromParent(true);
}

void PopUpBox::cancel() {
    stage::RefPtr<PopUpBox> protector(this);
    switch (m_kind) {
        case Kind::Leave: setVisible(false); break;
        case Kind::Delete:
            // Replays on the cancel button the events recorded by setCancelButtonCallback, so the
            // back key runs the same action as a tap. That action may remove the box, hence the
            // protector above.
            if (stage::ControlButton* button = getDeleteCancelButton()) button->sendActionsForControlEvents(m_cancelEvents);
            break;
        case Kind::Information: closeButtonCallback(this, stage::ControlEvent::TouchUpInside); break;
    }
}

void PopUpBox::leaveCallback(stage::Ref* sender, stage::ControlEvent) {
    // One handler serves both buttons and tells them apart by sender. The null test matters
    // because a missing button's getter is null too, and a null sender would otherwise match it.
    if (sender && sender == getCancelButton()) {
        setVisible(false);
    } else if (sender && sender == getConfirmButton()) {
        stage::Director::getInstance()->end();
    }
}

// -- Touches --------------------------------------------------------------------------------

bool PopUpBox::onTouchBegan(stage::Touch*) { return isVisibleInTree(); }

void PopUpBox::registerWithTouchDispatcher() {
    // As a targeted delegate the box answers for each touch in onTouchBegan, so hiding it or one
    // of its ancestors is enough to let touches through without unregistering.
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void PopUpBox::OnClick(stage::Ref*) {}
