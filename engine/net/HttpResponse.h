#pragma once
// The answer to one HttpRequest, which it retains for its own lifetime.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace stage {

class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_.get(); }

    // True only when the transfer ended without error and with status 200.
    bool isSucceed() const { return succeeded_; }
    void setSucceed(bool succeeded) { succeeded_ = succeeded; }

    std::vector<char>& getResponseData() { return body_; }
    const std::vector<char>& getResponseData() const { return body_; }
    std::string getResponseDataString() const { return std::string(body_.begin(), body_.end()); }
    void setResponseData(std::vector<char> body) { body_ = std::move(body); }

    // Raw header lines of the answer as received (status line included), when the client
    // collects them.
    std::vector<std::string>& getResponseHeaders() { return headers_; }
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }

    // The HTTP status code; 0 when no answer came.
    long getResponseCode() const { return status_; }
    void setResponseCode(long status) { status_ = status; }

    // Why the transfer failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

protected:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    long status_ = 0;
    std::string error_;
};

}  // namespace stage
