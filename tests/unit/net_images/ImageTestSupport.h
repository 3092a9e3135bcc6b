#pragma once
// The image loader tests' world: a private writable folder, a fixed clock, a host that
// answers the application version and converts GIF files, the resizer on loopback, a
// running scene, a view that records its callbacks, and frame stepping through the
// director.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/CallbackValue.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "unit/net_images/ImageServer.h"

class InProcessHostBridge;

namespace imagetest {

constexpr float kFrame = 1.f / 60.f;
// Enough frames for any loopback answer while each frame waits a few milliseconds on
// the sockets; a stuck loader fails instead of hanging.
constexpr int kMaxFrames = 3000;
// A fixed "now": 2023-11-14 22:13:20 UTC.
constexpr long kNow = 1700000000;
constexpr long kDay = 24 * 60 * 60;
constexpr const char* kToken = "tok/en+1";

// A 1 x 1 GIF89a.
std::string gif89a();
// A PNG of width x height in one colour.
std::string pngOf(int width, int height, unsigned char red = 200);

// What a callback was given.
struct Seen {
    bool ok = false;
    std::string key;
    std::string path;
    int index = 0;
    std::string extra;
    stage::Node* node = nullptr;  // as it read at the call: null once the sprite died
    bool nodeExpired = false;
    unsigned frame = 0;
};

// A view waiting for pictures. Its log lives outside it, so a call after its death
// would show (or crash).
class Receiver : public stage::Node {
public:
    static Receiver* create(std::vector<Seen>* log);
    void onImage(bool ok, CallbackValue& value);
    // Runs after each logged call, with the value as the loader handed it.
    std::function<void(bool ok, CallbackValue& value)> then;

protected:
    explicit Receiver(std::vector<Seen>* log) : log_(log) {}

private:
    std::vector<Seen>* log_;
};

class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Asks for `code` at width x height for `node`, as a cell does, under `guard`
    // (the running scene unless given) and for the fixture's receiver.
    long request(const std::string& code, int width, int height, stage::Node* node, int index = 0,
                 const std::string& extra = "");
    long request(const std::string& code, int width, int height, stage::Node* node, int index,
                 const std::string& extra, stage::Ref* guard, Receiver* target);

    // One frame, then a short wait on the sockets.
    void step();
    bool runUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames);
    bool runUntilDelivered(std::size_t count) { return runUntil([&] { return delivered.size() >= count; }); }
    // Until no download runs.
    bool runUntilIdle();
    // Runs a number of HTTP ticks more, for answers that must not come.
    void settle();
    // Runs until the pause after a failed download is over.
    bool runPastRetryPause();
    unsigned frame() const;

    // Replaces the running scene with a new one and lets the change take effect.
    void leaveScene();
    // The full path a picture is stored under.
    std::string storedPath(const std::string& code, int width, int height) const;
    std::string storedEntry(const std::string& code, int width, int height) const;
    static std::string readFile(const std::string& path);
    static bool exists(const std::string& path);
    // A fresh empty sprite, owned by the test.
    static stage::RefPtr<stage::Sprite> newSprite();

    ImageServer server;
    std::string writable;  // ends with "/"
    DataBaseManager manager;
    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<Receiver> receiver;
    std::vector<Seen> delivered;
    InProcessHostBridge* bridge = nullptr;
    // The paths the host was asked to convert, and what each file began with then.
    std::vector<std::string> converted;
    std::vector<std::string> convertedHeads;
};

}  // namespace imagetest
