/*
 * Creates autoreleased answers that retain their request; callers retain what they keep.
 */
#include "engine/net/HttpResponse.h"

namespace stage {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    auto* response = new HttpResponse(request);
    response->autorelease();
    return response;
}

}  // namespace stage
