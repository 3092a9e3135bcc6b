/*
 * Sets up and clears the surroundings the image loader runs in, makes the picture bytes it is fed,
 * and steps frames for the tests. SetUp points process-wide settings at the fixture's own server,
 * folder, host bridge and scene. A request then goes through ApiResourceLoader, and its answer
 * reaches Receiver::onImage, which appends to the fixture's log. Tests move app time themselves:
 * step runs one director frame and waits on the sockets, and the runUntil methods repeat it.
 * TearDown lets running transfers finish before it clears the shared state.
 */
#include "unit/net_images/ImageTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"

namespace imagetest {

namespace {

// The HTTP client's tick is 0.2 s of app time.
constexpr int kFramesPerTick = 12;

}  // namespace

std::string gif89a() {
    static const unsigned char kGif[] = {
        'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff, 0xff,
        0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    // The length is passed because the bytes contain zeros; a string built from the pointer alone
    // would end at the first one.
    return std::string(reinterpret_cast<const char*>(kGif), sizeof(kGif));
}

// Fills an opaque RGBA buffer in which only red varies, so pictures made with different red values
// differ in content. Gives an empty string if the image cannot be built or encoded.
std::string pngOf(int width, int height, unsigned char red) {
    // The cast comes first so that the whole product is computed as size_t; 3 x 2 pixels take 24
    // bytes.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 1] = 40;
        rgba[i + 2] = 90;
        rgba[i + 3] = 255;
    }
    stage::Image image;
    std::vector<unsigned char> png;
    if (!image.initWithRawData(rgba.data(), width, height) || !image.encodePNG(png)) return std::string();
    return std::string(png.begin(), png.end());
}

Receiver* Receiver::create(std::vector<Seen>* log) {
    auto* receiver = new Receiver(log);
    receiver->init();
    // The pool takes over the creation reference, so a caller that needs the receiver for longer
    // must hold its own, as the fixture does in a RefPtr.
    receiver->autorelease();
    return receiver;
}

// Copies the value's fields before running `then`, so a hook that changes the value or starts
// another request cannot alter what was logged.
void Receiver::onImage(bool ok, CallbackValue& value) {
    log_->push_back({ok, value.key, value.path, value.index, value.extra, value.getNode(), value.node.expired(),
                     stage::Director::getInstance()->getTotalFrames()});
    if (then) then(ok, value);
}

void ImageFixture::SetUp() {
    ASSERT_GT(server.port(), 0);
    // mkdtemp fills in the X characters in place, so the pattern has to be a writable array and
    // not a literal.
    char pattern[] = "/tmp/vexo-images-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    writable = std::string(pattern) + "/";
    stage::FileUtils::getInstance().setWritablePath(writable);
    FClock::setFixedNow(kNow);

    bridge = &InProcessHostBridge::installNew();
    bridge->setHandler(HostMethods::kDeviceAppVersion, [](const HostBridge::Args&) { return HostValue("1.0.0"); });
    // The desktop host converts with its own codecs; a PNG written in place is all the
    // loader can tell apart.
    bridge->setHandler(HostMethods::kDoGifConverPng, [this](const HostBridge::Args& args) {
        const std::string path = args.empty() ? std::string() : args[0].asString();
        converted.push_back(path);
        // The first six bytes, the length of a GIF signature, are read before the write below
        // replaces the file. The 3 x 2 result also differs in size from the 1 x 1 GIF.
        convertedHeads.push_back(readFile(path).substr(0, 6));
        stage::FileUtils::getInstance().writeFileAtomically(path, pngOf(3, 2));
        return HostValue();
    });
    FDeviceInfo::ResetForTests();

    ServiceSettings settings;
    // The URL holds the port the server got when the fixture was constructed, so it differs from
    // test to test.
    settings.ContentApiBaseUrl = server.baseUrl();
    ServiceSettings::install(settings);
    // The static pointer refers to a member of this fixture, so TearDown has to null it before the
    // fixture dies.
    DataBaseManager::s_DataBaseManager = &manager;
    CCResourceLoader::s_bShowLog = false;
    CCResourceLoader::ClearQueue();
    TaskDataCache::ClearCache(false);
    stage::TextureCache::getInstance().removeAllTextures();

    stage::Director* director = stage::Director::getInstance();
    director->reset();
    scene = stage::Scene::create();
    director->runWithScene(scene.get());
    director->mainLoop(kFrame);
    ASSERT_EQ(director->getRunningScene(), scene.get());
    receiver = Receiver::create(&delivered);
}

void ImageFixture::TearDown() {
    // Transfers of a failed test must not answer into the next one.
    runUntilIdle();
    CCResourceLoader::ClearQueue();
    CCResourceLoader::s_bShowLog = false;
    TaskDataCache::ClearCache(false);
    stage::TextureCache::getInstance().removeAllTextures();
    DataBaseManager::s_DataBaseManager = nullptr;
    // The fixture drops its references before the director is reset and the pool drained, so that
    // nodes can die here and not in the next test.
    receiver.reset();
    scene.reset();
    stage::Director::getInstance()->reset();
    stage::AutoreleasePool::getInstance().drain();
    FClock::setFixedNow(0);
    HostBridge::install(nullptr);
    FDeviceInfo::ResetForTests();
    ServiceSettings::reset();
    // Files the app handed to its answer worker land before the folder goes.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(writable, ignored);
}

long ImageFixture::request(const std::string& code, int width, int height, stage::Node* node, int index,
                           const std::string& extra) {
    return request(code, width, height, node, index, extra, scene.get(), receiver.get());
}

long ImageFixture::request(const std::string& code, int width, int height, stage::Node* node, int index,
                           const std::string& extra, stage::Ref* guard, Receiver* target) {
    return ApiResourceLoader::doGetSpriteImage(false, guard, {target, &Receiver::onImage}, node, index, extra, kToken,
                                               code, width, height);
}

void ImageFixture::step() {
    stage::Director::getInstance()->mainLoop(kFrame);
    FHttpClient::getInstance()->waitForActivity(3);
}

// Checks the condition before each frame and once more after the last. A condition that already
// holds runs no frame, and false means it still failed after maxFrames steps.
bool ImageFixture::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

bool ImageFixture::runUntilIdle() {
    FHttpClient* client = FHttpClient::getInstance();
    // A finished transfer can still have its response waiting for delivery, so an empty transfer
    // list alone does not mean idle.
    return runUntil([client] {
        return CCResourceLoader::GetDownloadCount() == 0 && !client->hasTransfersInFlight() &&
               !client->hasResponsesWaiting();
    });
}

bool ImageFixture::runPastRetryPause() {
    stage::Director* director = stage::Director::getInstance();
    // The deadline is in app time, so the pause passes by stepping frames and not by sleeping.
    const double until = director->getAppTime() + CCResourceLoader::kRetryPause;
    return runUntil([director, until] { return director->getAppTime() >= until; });
}

void ImageFixture::settle() {
    // 3 x 12 = 36 frames of 1/60 s make 0.6 s of app time, three ticks of the client.
    for (int i = 0; i < 3 * kFramesPerTick; ++i) step();
}

unsigned ImageFixture::frame() const { return stage::Director::getInstance()->getTotalFrames(); }

void ImageFixture::leaveScene() {
    stage::Director* director = stage::Director::getInstance();
    // The fixture keeps its reference to the old scene, so the short request() still passes that
    // one as guard after this.
    director->replaceScene(stage::Scene::create());
    step();
    ASSERT_NE(director->getRunningScene(), scene.get());
}

std::string ImageFixture::storedPath(const std::string& code, int width, int height) const {
    return writable + "data/" + CCResourceLoader::GetStoredFileName(code, width, height);
}

std::string ImageFixture::storedEntry(const std::string& code, int width, int height) const {
    return "data/" + CCResourceLoader::GetStoredFileName(code, width, height);
}

// A missing file reads as an empty string; use exists() to tell it from an empty one.
std::string ImageFixture::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool ImageFixture::exists(const std::string& path) { return std::filesystem::exists(path); }

stage::RefPtr<stage::Sprite> ImageFixture::newSprite() { return stage::RefPtr<stage::Sprite>(stage::Sprite::create()); }

}  // namespace imagetest
