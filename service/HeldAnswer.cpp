/*
 * Fills the HTTP response from a finished reply, either at once or through a delay or padding.
 * NoAnswer blocks inside apply(), while the other faults only register a content provider, which
 * the HTTP layer calls for the body after apply() has returned. What the providers use must
 * therefore outlive the call: they share ownership of the body copy, and the stop flag they point
 * to has to exist until the response is written.
 */
#include "service/HeldAnswer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Upper bound on one sleep, and so roughly on how late a waiting thread notices the stop flag.
constexpr std::chrono::milliseconds kSlice{50};

// Sleeps for `span` unless the service stops or the hold has lasted kLongestSeconds;
// false in those cases.
bool pause(std::chrono::milliseconds span, Clock::time_point since, const std::atomic<bool>& stopping) {
    const Clock::time_point until = Clock::now() + span;
    while (Clock::now() < until) {
        // since marks the start of the whole hold, not of this pause, so repeated one-second
        // pauses add up towards the same limit.
        if (stopping || Clock::now() - since > std::chrono::seconds(HeldAnswer::kLongestSeconds)) return false;
        std::this_thread::sleep_for(kSlice);
    }
    return true;
}

}  // namespace

void HeldAnswer::apply(FaultSwitches::Hold hold, const ServiceReply& reply, httplib::Response& out,
                       const std::atomic<bool>& stopping) {
    const Clock::time_point since = Clock::now();
    const std::atomic<bool>* stop = &stopping;
    auto body = std::make_shared<std::string>(reply.body);
    out.status = reply.status;
    switch (hold) {
    case FaultSwitches::Hold::None:
        out.set_content(reply.body, reply.contentType.c_str());
        return;
    case FaultSwitches::Hold::NoAnswer:
        while (pause(std::chrono::seconds(1), since, stopping)) {
        }
        out.status = 503;
        out.set_content("held back\n", "text/plain");
        return;
    case FaultSwitches::Hold::AfterHeaders:
        // The announced length is one byte more than the body, so it is above zero even for an
        // empty reply. The provider writes nothing and finally returns false, which ends the
        // transfer incomplete.
        out.set_content_provider(body->size() + 1, reply.contentType.c_str(),
                                 [since, stop](std::size_t, std::size_t, httplib::DataSink&) {
                                     while (pause(std::chrono::seconds(1), since, *stop)) {
                                     }
                                     return false;
                                 });
        return;
    case FaultSwitches::Hold::Drip:
        out.set_content_provider(body->size(), reply.contentType.c_str(),
                                 [body, since, stop](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (!pause(std::chrono::seconds(1), since, *stop)) return false;
                                     // Sends a single byte and is called again with a larger
                                     // offset until the announced length is reached. At a second
                                     // or more per byte, a 300-byte body is cut off by the
                                     // 120-second limit with less than half of it sent.
                                     return sink.write(body->data() + offset, 1);
                                 });
        return;
    case FaultSwitches::Hold::Huge:
        // Chunked, so that the client learns the size only as the bytes come.
        out.set_chunked_content_provider(reply.contentType.c_str(),
                                         [body, stop](std::size_t offset, httplib::DataSink& sink) {
                                             if (*stop) return false;
                                             if (offset >= kHugePadding) {
                                                 sink.write(body->data(), body->size());
                                                 sink.done();
                                                 return true;
                                             }
                                             static const std::string blanks(64 * 1024, ' ');
                                             // offset counts the bytes already sent: 104857600
                                             // bytes of padding go out as 1600 blocks of 65536
                                             // blanks, and min() keeps the last block from
                                             // overshooting if either size is changed.
                                             return sink.write(blanks.data(), std::min(blanks.size(), kHugePadding - offset));
                                         });
        return;
    }
}
