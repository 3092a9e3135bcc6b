#pragma once
// The answer FHttpClient delivers: the engine's response plus the transfer statistics.

#include "Classes/net/FHttpResponseInfo.h"
#include "engine/net/HttpResponse.h"

class FHttpResponse : public stage::HttpResponse {
public:
    // A response for `request`, which it retains until it is released. Autoreleased.
    static FHttpResponse* create(stage::HttpRequest* request);

    FHttpResponseInfo& getResponseInfo() { return info_; }
    const FHttpResponseInfo& getResponseInfo() const { return info_; }

protected:
    explicit FHttpResponse(stage::HttpRequest* request) : stage::HttpResponse(request) {}
    ~FHttpResponse() override = default;

private:
    FHttpResponseInfo info_;
};
