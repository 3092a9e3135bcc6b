#pragma once
// Frame stepping and callback recording shared by the HTTP client tests.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/net/HttpResponse.h"

namespace nettest {

constexpr float kFrame = 1.f / 60.f;
// The HTTP client's tick is 0.2 s of app time.
constexpr int kFramesPerTick = 12;
// Enough frames for any loopback answer, including a one-second timeout, while each
// frame waits a few milliseconds for sockets; a stuck client fails instead of hanging.
constexpr int kMaxFrames = 4000;

// Takes over the creator's reference of a freshly made object.
template <class T>
stage::RefPtr<T> adopt(T* object) {
    stage::RefPtr<T> owner(object);
    object->release();
    return owner;
}

// Steps a scheduler one frame at a time, like the headless host: advance app time by
// one frame, drain the autorelease pool, then let `wait` block briefly on the network.
class FrameLoop {
public:
    explicit FrameLoop(stage::Scheduler& scheduler) : scheduler_(scheduler) {}

    void setWait(std::function<void()> wait) { wait_ = std::move(wait); }
    int frame() const { return frame_; }
    // True while the scheduler update of a frame runs.
    bool isUpdating() const { return updating_; }

    void step() {
        ++frame_;
        updating_ = true;
        scheduler_.update(kFrame);
        updating_ = false;
        stage::AutoreleasePool::getInstance().drain();
        if (wait_) wait_();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    // Steps until `done` holds; false when kMaxFrames pass first.
    bool runUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

private:
    stage::Scheduler& scheduler_;
    std::function<void()> wait_;
    int frame_ = 0;
    bool updating_ = false;
};

// What a callback saw.
struct Delivery {
    int frame = 0;
    std::thread::id thread;
    bool succeeded = false;
    long status = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::vector<std::string> headers;
};

inline Delivery describe(const stage::HttpResponse* response, int frame) {
    Delivery d;
    d.frame = frame;
    d.thread = std::this_thread::get_id();
    d.succeeded = response->isSucceed();
    d.status = response->getResponseCode();
    d.body = response->getResponseDataString();
    d.error = response->getErrorBuffer();
    d.tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : std::string();
    d.headers = response->getResponseHeaders();
    return d;
}

}  // namespace nettest
