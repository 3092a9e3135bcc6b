#pragma once
// A web page shown by the host in a rectangle over the scene. The node carries the
// rectangle: moving, resizing, showing or hiding it moves the page at once. The page
// lives as long as the node; leaving the scene removes it.

#include <memory>
#include <string>

#include "Classes/platform/CCWebViewDelegate.h"
#include "Classes/platform/CCWebViewImpl.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Node.h"

class CCWebView : public stage::Node {
public:
    // Autoreleased; null when the platform has no web view.
    static CCWebView* create(const stage::Rect& frame, bool flag);
    bool initWithRect(const stage::Rect& frame, bool flag);

    // Not owned; see CCWebViewDelegate.
    void setDelegate(CCWebViewDelegate* delegate);
    // Null when none is set, or when an engine-object delegate has died.
    CCWebViewDelegate* getDelegate() const;

    // Null texts count as "".
    void loadRequest(const char* url);
    void loadRequest(const std::string& url) { loadRequest(url.c_str()); }
    void loadRequestWithUserAgent(const char* url, const char* agent);
    void clearAllCookies();
    // The platform's answer; "Error Pointer..." without a platform web view.
    std::string getWebUA() const;

    // The node's own operation, then the page's.
    void setVisible(bool visible) override;
    void setContentSize(const stage::Size& size) override;
    void setPosition(const stage::Point& position) override;
    using stage::Node::setPosition;
    void setAnchorPoint(const stage::Point& anchor) override;

protected:
    CCWebView();
    ~CCWebView() override;

private:
    std::unique_ptr<CCWebViewImpl> m_pImpl;
    CCWebViewDelegate* m_pDelegate = nullptr;
    // Set when the delegate is an engine object, so that its death is noticed.
    stage::WeakRef<stage::Ref> m_delegateRef;
    bool m_bDelegateIsRef = false;
};
