/*
 * Keeps the worker's future until finishPreparation trades it for the result, which getPrepared
 * then serves.
 */
#include "Classes/net/FHttpResponse.h"

#include <chrono>

FHttpResponse* FHttpResponse::create(stage::HttpRequest* request) {
    auto* response = new FHttpResponse(request);
    response->autorelease();
    return response;
}

void FHttpResponse::setPreparation(std::shared_future<std::shared_ptr<FPreparedAnswer>> preparation) {
    preparation_ = std::move(preparation);
    prepared_.reset();
}

bool FHttpResponse::isPreparationReady() const {
    // The zero wait only polls. Validity is tested first because waiting on an empty future is
    // undefined.
    return !preparation_.valid() || preparation_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void FHttpResponse::finishPreparation() {
    if (!preparation_.valid()) return;
    prepared_ = preparation_.get();
    preparation_ = {};
    // A null result leaves the response data untouched.
    if (prepared_) setResponseData(std::move(prepared_->body));
}
