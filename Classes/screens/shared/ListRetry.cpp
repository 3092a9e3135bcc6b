#include "Classes/screens/shared/ListRetry.h"

#include "Classes/SceneBase.h"
#include "Classes/MainFrame.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"

namespace {

constexpr const char* kRepeatKey = "ListRetry.repeat";
constexpr const char* kWaitKey = "ListRetry.wait";
constexpr const char* kMessageFont = "Tahoma";
constexpr float kMessageFontSize = 32.f;
// The message stands above every part of the view but under the frame's boxes.
constexpr int kMessageZOrder = 100000;
constexpr float kMessageWidth = 0.75f;
constexpr float kMessagePadding = 28.f;
const stage::Color4B kMessagePane(20, 22, 40, 215);

}  // namespace

float ListRetry::nextPause() const {
    float pause = kFirstPause;
    for (int i = 1; i < m_iFailures; ++i) pause *= 2;
    return pause;
}

bool ListRetry::onFailure(SceneBase* view, const std::function<void()>& repeat, const std::string& message) {
    if (!view) return false;
    ++m_iFailures;
    if (m_iFailures <= kMaxRepeats) {
        // Keyed, so a second failure before the pause ends does not add a second repeat.
        view->scheduleOnce([repeat](float) { repeat(); }, nextPause(), kRepeatKey);
        return true;
    }
    showMessage(view, message);
    return false;
}

void ListRetry::watch(SceneBase* view, const std::string& message) {
    if (!view || view->isScheduled(kWaitKey) || isShowingMessage(view)) return;
    // This object is a member of the view, which owns the timer: both go together.
    view->scheduleOnce(
        [this, view, message](float) {
            // Spent: a late failure shows the message again rather than repeating.
            m_iFailures = kMaxRepeats;
            showMessage(view, message);
        },
        kAnswerWait, kWaitKey);
}

void ListRetry::showMessage(SceneBase* view, const std::string& message) {
    if (!view) return;
    if (MainFrame* frame = view->getMainFrame()) frame->OpenLoadingBox(false);
    view->unschedule(kRepeatKey);
    view->unschedule(kWaitKey);
    // The message on a dark pane of its own, readable over any background, above the
    // view's parts; a message already shown takes the new text.
    if (stage::Node* old = view->getChildByTag(kMessageTag)) view->removeChild(old, true);
    const stage::Size win = SceneBase::getWinSize();
    stage::Label* label = stage::Label::create(message, kMessageFont, kMessageFontSize,
                                               stage::Size(win.width * kMessageWidth, 0),
                                               stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    label->setColor(stage::Color3B(235, 236, 242));
    const stage::Size text = label->getContentSize();
    const stage::Size paneSize(win.width * kMessageWidth + 2 * kMessagePadding, text.height + 2 * kMessagePadding);
    stage::ColorLayer* pane = stage::ColorLayer::create(kMessagePane, paneSize.width, paneSize.height);
    pane->setPosition((win.width - paneSize.width) / 2, (win.height - paneSize.height) / 2);
    label->setPosition(paneSize.width / 2, paneSize.height / 2);
    pane->addChild(label);
    view->addChild(pane, kMessageZOrder, kMessageTag);
}

bool ListRetry::onRefusal(SceneBase* view, const std::function<void()>& renew, const std::string& message) {
    if (!view) return false;
    if (m_iFailures < kMaxRepeats) {
        ++m_iFailures;
        renew();
        return true;
    }
    m_iFailures = kMaxRepeats;
    return onFailure(view, renew, message);
}

bool ListRetry::onTouch(SceneBase* view, const std::function<void()>& repeat) {
    if (!isShowingMessage(view)) return false;
    hideMessage(view);
    m_iFailures = 0;
    repeat();
    return true;
}

void ListRetry::onSuccess(SceneBase* view) {
    m_iFailures = 0;
    if (view) {
        view->unschedule(kRepeatKey);
        view->unschedule(kWaitKey);
        hideMessage(view);
    }
}

bool ListRetry::isShowingMessage(const SceneBase* view) const {
    const stage::Node* label = view ? view->getChildByTag(kMessageTag) : nullptr;
    return label && label->isVisible();
}

void ListRetry::hideMessage(SceneBase* view) {
    if (stage::Node* label = view->getChildByTag(kMessageTag)) view->removeChild(label, true);
}
