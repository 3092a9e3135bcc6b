/*
 * Ties a system web page to a scene node. The setters update the node first and then pass the same
 * value to the page, which exists only once initWithRect has succeeded; until then the null checks
 * let calls reach the node alone.
 */
#include "Classes/platform/CCWebView.h"

#include "engine/nodes/NodeCreate.h"

CCWebView* CCWebView::create(const stage::Rect& frame, bool flag) {
    auto* view = new CCWebView();
    return stage::autoreleasedOrNull(view, view->initWithRect(frame, flag));
}

CCWebView::CCWebView() = default;

CCWebView::~CCWebView() {
    // The page goes first: the host must not call back into a half-destroyed node.
    m_pImpl.reset();
}

bool CCWebView::initWithRect(const stage::Rect& frame, bool flag) {
    if (!stage::Node::init()) return false;
    // The node takes the frame before the page exists, so that this sends nothing.
    stage::Node::setContentSize(frame.size);
    // The qualified call skips this class's own override.
    stage::Node::setPosition(frame.origin);
    m_pImpl = __createSystemWebView(this);
    if (!m_pImpl) return false;
    m_pImpl->initWithRect(frame, flag);
    return true;
}

void CCWebView::setDelegate(CCWebViewDelegate* delegate) {
    m_pDelegate = delegate;
    // Gives null both for a null delegate and for one that is not a Ref.
    auto* ref = dynamic_cast<stage::Ref*>(delegate);
    m_delegateRef.reset(ref);
    m_bDelegateIsRef = ref != nullptr;
}

CCWebViewDelegate* CCWebView::getDelegate() const {
    // An empty reference has two meanings, and the flag separates them: a Ref delegate that is
    // gone gives null, while one that never was a Ref is returned as a plain pointer. Such a
    // delegate must be cleared with setDelegate(nullptr) before it is destroyed.
    if (m_bDelegateIsRef && !m_delegateRef) return nullptr;
    return m_pDelegate;
}

void CCWebView::loadRequest(const char* url) {
    if (m_pImpl) m_pImpl->loadRequest(url ? url : "");
}

void CCWebView::loadRequestWithUserAgent(const char* url, const char* agent) {
    if (m_pImpl) m_pImpl->loadRequestWithUserAgent(url ? url : "", agent ? agent : "");
}

void CCWebView::clearAllCookies() {
    if (m_pImpl) m_pImpl->clearAllCookies();
}

// Without a page the caller gets this fixed text, not an empty string.
std::string CCWebView::getWebUA() const { return m_pImpl ? m_pImpl->getWebUA() : std::string("Error Pointer..."); }

void CCWebView::setVisible(bool visible) {
    stage::Node::setVisible(visible);
    if (m_pImpl) m_pImpl->setVisible(visible);
}

void CCWebView::setContentSize(const stage::Size& size) {
    stage::Node::setContentSize(size);
    if (m_pImpl) m_pImpl->setContentSize(size);
}

void CCWebView::setPosition(const stage::Point& position) {
    stage::Node::setPosition(position);
    if (m_pImpl) m_pImpl->setPosition(position);
}

void CCWebView::setAnchorPoint(const stage::Point& anchor) {
    stage::Node::setAnchorPoint(anchor);
    if (m_pImpl) m_pImpl->setAnchorPoint(anchor);
}
