/*
 * Creates autoreleased responses, so a caller keeping one must retain it.
 */
#include "Classes/net/FHttpResponse.h"

FHttpResponse* FHttpResponse::create(stage::HttpRequest* request) {
    auto* response = new FHttpResponse(request);
    response->autorelease();
    return response;
}
