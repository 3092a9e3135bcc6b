#pragma once
// The web view of the Java host. The host shows one page at a time, and its callbacks
// carry no handle: they go to the current web view, the one whose rectangle was created
// last, until a web view is destroyed.
//
// The host's rectangle is in device pixels with the scene's origin (bottom-left, y up):
// the frame shifted by the node's anchor and scaled by the GL view's scale factors.

#include <array>

#include "Classes/platform/CCWebViewImpl.h"

class CCWebViewImplAndroid : public CCWebViewImpl {
public:
    explicit CCWebViewImplAndroid(CCWebView* view) : m_pWebView(view) {}
    ~CCWebViewImplAndroid() override;

    bool initWithRect(const stage::Rect& frame, bool flag) override;
    // The anchor counts at the next move or resize.
    void setAnchorPoint(const stage::Point& anchor) override;
    void setPosition(const stage::Point& position) override;
    void setContentSize(const stage::Size& size) override;
    void setVisible(bool visible) override;
    void loadRequest(const char* url) override;
    void clearAllCookies() override;
    void loadRequestWithUserAgent(const char* url, const char* agent) override;
    // The host's user agent is not asked for.
    std::string getWebUA() override;

    // x, y, width, height as the host gets them.
    std::array<int, 4> nativeRect() const;

    // -- The host's callbacks, routed through the current web view ---------------------
    static CCWebView* currentWebView();
    // True without a current web view or without a delegate.
    static bool shouldStartLoadWithRequest(const std::string& url, int navigationType);
    static void didStartLoad();
    static void didFinishLoad();
    static void didFailLoadWithError(int errorCode, const std::string& message);

private:
    void sendRect(bool create) const;

    CCWebView* m_pWebView;  // the owner
    float m_fX = 0, m_fY = 0, m_fWidth = 0, m_fHeight = 0;
};
