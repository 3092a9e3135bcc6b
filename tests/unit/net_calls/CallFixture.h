#pragma once
// The world of the call tests: a private writable folder, a fixed clock, a host that
// answers the application version, the application's data manager, a running scene with
// a view waiting for answers, and frame stepping through the director.

#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/net/ApiResultCallback.h"
#include "Classes/net/ApiState.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace calltest {

// A fixed "now": 2023-11-14 22:13:20 UTC.
constexpr long kNow = 1700000000;
// Enough frames for any loopback answer while each frame waits a little on the sockets;
// a stuck call fails instead of hanging.
constexpr int kMaxFrames = 3000;

struct Delivery {
    int state = 0;
    Json::Value result;
    std::string tag;
};

// A view waiting for answers.
class Receiver : public stage::Node {
public:
    static Receiver* create();
    void onResult(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag);
    std::vector<Delivery> deliveries;
};

class CallFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ApiResultCallback callback() { return {receiver.get(), &Receiver::onResult}; }
    stage::Ref* guard() { return scene.get(); }
    const std::vector<Delivery>& deliveries() const { return receiver->deliveries; }

    // One frame, then a short wait on the sockets.
    void step();
    bool runUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames);
    bool runUntilDelivered(std::size_t count) {
        return runUntil([&] { return deliveries().size() >= count; });
    }
    // Until every issued call has been handed over.
    bool runUntilIdle();

    // The cache index in memory, and an entry file by its index name ("data/KEY" or "/NAME").
    static const Json::Value& index();
    std::string entryPath(const std::string& entryName) const;
    bool entryExists(const std::string& entryName) const;

    std::string writable;  // ends with "/"
    std::unique_ptr<DataManager> data;
    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<Receiver> receiver;
};

}  // namespace calltest
