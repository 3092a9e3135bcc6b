#pragma once
// What a platform does for a web view: a page in a rectangle over the scene, following
// the node's geometry and visibility.

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

class CCWebView;

class CCWebViewImpl {
public:
    virtual ~CCWebViewImpl() = default;

    // `frame` in design points; `flag` is handed to the platform as it is.
    virtual bool initWithRect(const stage::Rect& frame, bool flag) = 0;
    virtual void setAnchorPoint(const stage::Point& anchor) = 0;
    virtual void setPosition(const stage::Point& position) = 0;
    virtual void setContentSize(const stage::Size& size) = 0;
    virtual void setVisible(bool visible) = 0;
    // Null texts count as "".
    virtual void loadRequest(const char* url) = 0;
    virtual void clearAllCookies() = 0;
    virtual void loadRequestWithUserAgent(const char* url, const char* agent) = 0;
    virtual std::string getWebUA() = 0;
};

// The implementation of the platform the library is built for, bound to `view`, which
// owns it.
std::unique_ptr<CCWebViewImpl> __createSystemWebView(CCWebView* view);
