/*
 * Turns a node's geometry, visibility and page requests into host calls, and hands the host's page
 * events back to the delegate. The frame is kept in design points and converted afresh each time
 * sendRect runs, so a rounded result never feeds the next one. Host callbacks enter through the
 * static methods, which find their view through one weak reference shared by the process.
 */
#include "Classes/platform/CCWebViewImplAndroid.h"

#include <cmath>
#include <limits>

#include "Classes/platform/CCWebView.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/director/GLView.h"

namespace {

// The function-local static is built on first use, so no other static can meet it unbuilt. Being
// weak, it does not keep the view alive.
stage::WeakRef<CCWebView>& currentView() {
    static stage::WeakRef<CCWebView> s_pCurrentWebView;
    return s_pCurrentWebView;
}

// Truncated toward zero; out-of-range values are held at the ends of int.
int toHostInt(double value) {
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // Both ends are tested before the cast, since casting an out-of-range double is undefined too.
    // With a 32-bit int, 3e9 gives 2147483647, while -2.7 passes both tests and gives -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The current web view and its delegate, both kept alive (the view by a strong
// reference) while the delegate runs: it may remove the view from its scene.
struct Listener {
    stage::RefPtr<CCWebView> view;
    CCWebViewDelegate* delegate = nullptr;
};

// The strong reference is taken before the delegate is read, so the view cannot go in between. The
// delegate stays null when there is no view or the view has none.
Listener listener() {
    Listener l;
    l.view.reset(currentView().get());
    if (l.view) l.delegate = l.view->getDelegate();
    return l;
}

}  // namespace

std::unique_ptr<CCWebViewImpl> __createSystemWebView(CCWebView* view) {
    return std::make_unique<CCWebViewImplAndroid>(view);
}

CCWebViewImplAndroid::~CCWebViewImplAndroid() {
    // Whichever view goes, the host's one page goes with it, and so do its callbacks.
    currentView().reset();
    // The reference is already cleared here, so a page event raised during this call finds no
    // view.
    HostBridge::current().callVoid(HostMethods::kWebViewDestory);
}

// The fields are filled first because sendRect reads them. The flag is not used, and the result is
// true whatever the host does.
bool CCWebViewImplAndroid::initWithRect(const stage::Rect& frame, bool) {
    m_fX = frame.origin.x;
    m_fY = frame.origin.y;
    m_fWidth = frame.size.width;
    m_fHeight = frame.size.height;
    sendRect(true);
    return true;
}

// There is nothing to store: nativeRect reads the anchor from the node itself.
void CCWebViewImplAndroid::setAnchorPoint(const stage::Point&) {}

// Only the origin changes; the size last stored is sent along with it.
void CCWebViewImplAndroid::setPosition(const stage::Point& position) {
    m_fX = position.x;
    m_fY = position.y;
    sendRect(false);
}

void CCWebViewImplAndroid::setContentSize(const stage::Size& size) {
    m_fWidth = size.width;
    m_fHeight = size.height;
    sendRect(false);
}

void CCWebViewImplAndroid::setVisible(bool visible) {
    HostBridge::current().callVoid(HostMethods::kWebViewRectVisible, {visible});
}

void CCWebViewImplAndroid::loadRequest(const char* url) {
    HostBridge::current().callVoid(HostMethods::kWebViewLoadRequest, {url ? url : ""});
}

void CCWebViewImplAndroid::clearAllCookies() { HostBridge::current().callVoid(HostMethods::kWebViewClearAllCookies); }

void CCWebViewImplAndroid::loadRequestWithUserAgent(const char* url, const char* agent) {
    HostBridge::current().callVoid(HostMethods::kWebViewLoadRequestWithUserAgent,
                                   {url ? url : "", agent ? agent : ""});
}

std::string CCWebViewImplAndroid::getWebUA() { return "Not Coding..."; }

// With x 10, width 100, anchor 0.5 and scale 1.5, the host gets x (10 + 50) * 1.5 = 90 and width
// 150. Fractions are dropped only after scaling, so a width of 33 becomes 49.5 and then 49.
std::array<int, 4> CCWebViewImplAndroid::nativeRect() const {
    stage::Point anchor = m_pWebView ? m_pWebView->getAnchorPoint() : stage::Point();
    const stage::GLView* gl = stage::GLView::getInstance();
    double sx = gl->getScaleX(), sy = gl->getScaleY();
    return {toHostInt((m_fX + double(m_fWidth) * anchor.x) * sx), toHostInt((m_fY + double(m_fHeight) * anchor.y) * sy),
            toHostInt(double(m_fWidth) * sx), toHostInt(double(m_fHeight) * sy)};
}

// Creating and updating send the same four numbers. Registration comes before the host call, so a
// page event raised during that call already finds its view.
void CCWebViewImplAndroid::sendRect(bool create) const {
    // The view being made takes the host's callbacks from now on.
    if (create) currentView().reset(m_pWebView);
    std::array<int, 4> r = nativeRect();
    HostBridge::current().callVoid(create ? HostMethods::kWebViewRectCreate : HostMethods::kWebViewRectUpdate,
                                   {r[0], r[1], r[2], r[3]});
}

CCWebView* CCWebViewImplAndroid::currentWebView() { return currentView().get(); }

bool CCWebViewImplAndroid::shouldStartLoadWithRequest(const std::string& url, int navigationType) {
    Listener l = listener();
    // With nobody to ask, the page is let through, which is also the delegate's default answer.
    if (!l.delegate) return true;
    return l.delegate->shouldStartLoadWithRequest(l.view.get(), url, navigationType);
}

void CCWebViewImplAndroid::didStartLoad() {
    Listener l = listener();
    if (l.delegate) l.delegate->webViewDidStartLoad(l.view.get());
}

void CCWebViewImplAndroid::didFinishLoad() {
    Listener l = listener();
    if (l.delegate) l.delegate->webViewDidFinishLoad(l.view.get());
}

void CCWebViewImplAndroid::didFailLoadWithError(int errorCode, const std::string& message) {
    Listener l = listener();
    if (l.delegate) l.delegate->webViewDidSFailLoadWithError(l.view.get(), errorCode, message);
}
