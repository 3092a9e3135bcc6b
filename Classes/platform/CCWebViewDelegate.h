#pragma once
// Listens to the page of a web view. Every operation has a harmless default, so a
// delegate overrides only what it needs.
//
// A web view does not own its delegate. A delegate that is an engine object is dropped
// by the view when it dies; any other delegate clears itself (setDelegate(nullptr))
// before it goes.

#include <string>

class CCWebView;

class CCWebViewDelegate {
public:
    virtual ~CCWebViewDelegate() = default;

    // Whether the page may go to `url`; `navigationType` is the host's.
    virtual bool shouldStartLoadWithRequest(CCWebView*, const std::string& /*url*/, int /*navigationType*/) {
        return true;
    }
    virtual void webViewDidFinishLoad(CCWebView*) {}
    virtual void webViewDidStartLoad(CCWebView*) {}
    virtual void webViewDidSFailLoadWithError(CCWebView*, int /*errorCode*/, const std::string& /*message*/) {}
    virtual void webViewDidBackBtn() {}
};
