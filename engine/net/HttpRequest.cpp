#include "engine/net/HttpRequest.h"

#include "engine/base/RefPtr.h"

namespace stage {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setRequestData(const char* data, std::size_t size) {
    if (data && size) body_.assign(data, data + size);
    else body_.clear();
}

void HttpRequest::clearResponseCallback() {
    target_.reset();
    invoke_ = nullptr;
}

bool HttpRequest::invokeResponseCallback(Ref* client, HttpResponse* response) {
    if (!hasResponseCallback()) return false;
    // The member may drop the last other reference to its own object, or reset this
    // request's callback: keep both alive until it returns.
    RefPtr<Ref> target = target_.get();
    auto invoke = invoke_;
    return invoke(target.get(), client, response);
}

}  // namespace stage
