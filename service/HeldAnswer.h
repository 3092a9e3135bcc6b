#pragma once

#include <atomic>

#include "service/FaultSwitches.h"
#include "service/ServiceReply.h"

namespace httplib {
struct Response;
}  // namespace httplib

// Puts a reply into the HTTP response the way a hold-back fault asks: never, headers
// only, a byte a second, or behind 100 MB of blank space. Every wait looks at `stopping`
// often, so that a service asked to stop ends at once, and none lasts beyond kLongest.
class HeldAnswer {
public:
    static constexpr int kLongestSeconds = 120;
    static constexpr std::size_t kHugePadding = 100u << 20;

    // For Hold::NoAnswer the wait happens here, on the request's thread, and the
    // response is a 503 once it ends; the others wait while the body is written.
    static void apply(FaultSwitches::Hold hold, const ServiceReply& reply, httplib::Response& out,
                      const std::atomic<bool>& stopping);
};
