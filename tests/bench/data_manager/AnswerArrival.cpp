/*
 * Measures how long the main thread is busy when an HTTP answer comes in, using a real server on
 * loopback and frames run at a steady pace. Both entry points build a World, register one route on
 * its server and then, each round, start a request and run Director frames until that request has
 * had its effect. The server answers from its own threads while the calling thread runs the
 * frames. A failure at any step gives back an empty Rounds, so a caller need only test for
 * emptiness.
 */
#include "data_manager/AnswerArrival.h"

#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "Classes/data/DataManager.h"
#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/net/ZADUDAVShelf.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/Sprite.h"

namespace answerbench {

namespace {

using Clock = std::chrono::steady_clock;
// Serves both as the time step handed to the main loop and as the pacing interval, so app time and
// real time advance together. The 600 frames of the watchdog come to about 10 seconds.
constexpr double kFrame = 1.0 / 60;
// A watchdog, not a timing: an answer on loopback comes within a few ticks.
constexpr int kMaxFrames = 600;
// The generated picture and the size asked for in the request share these numbers and have to stay
// equal.
constexpr int kPosterWidth = 300, kPosterHeight = 420;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A poster of the resizer's size with the texture of a real picture (no long runs of one
// colour), as PNG.
std::string posterPng(unsigned seed) {
    // A fixed seed yields the same pixels on every run, so decoding costs stay comparable.
    std::mt19937 rng(seed);
    std::vector<unsigned char> rgba(std::size_t(kPosterWidth) * kPosterHeight * 4);
    for (int y = 0; y < kPosterHeight; ++y)
        for (int x = 0; x < kPosterWidth; ++x) {
            // Rows lie one after another, four bytes a pixel: x = 10, y = 2 starts at byte (2 *
            // 300 + 10) * 4 = 2440.
            unsigned char* p = &rgba[(std::size_t(y) * kPosterWidth + x) * 4];
            // The cast keeps the low eight bits: at x = 299 the ramp gives 254, and noise of 23
            // makes 277, stored as 21.
            p[0] = static_cast<unsigned char>(x * 255 / kPosterWidth + rng() % 24);
            p[1] = static_cast<unsigned char>(y * 255 / kPosterHeight + rng() % 24);
            // Squares of 20 pixels alternate between 0 and 120 before the noise: x = 25, y = 5
            // gives 1 + 0, odd, so 120 to 143.
            p[2] = static_cast<unsigned char>(((x / 20 + y / 20) % 2) * 120 + rng() % 24);
            p[3] = 255;
        }
    stage::Image image;
    std::vector<unsigned char> png;
    if (!image.initWithRawData(rgba.data(), kPosterWidth, kPosterHeight) || !image.encodePNG(png)) return "";
    return std::string(png.begin(), png.end());
}

class PosterReceiver : public stage::Ref {
public:
    // Setting the texture happens inside the callback, so its cost falls within the measured
    // frame. `done` is set on failure too, which ends the wait at once instead of running into the
    // watchdog; `shown` carries the outcome.
    void onImage(bool ok, CallbackValue& value) {
        shown = ok && CCResourceLoader::SetImage(value.getNode(), value.path, false);
        done = true;
    }
    bool done = false;
    bool shown = false;
};

// The loopback service, the app's folders and settings for the rounds.
class World {
public:
    // An early return leaves port_ at zero or below, which ok() reports; callers must check it
    // before using the server.
    World() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/bench-answers-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        stage::FileUtils::getInstance().setWritablePath(dir_ + "/");
        TaskDataCache::ClearCache(false);
        // Binding comes before the thread starts, because the port number is needed for the base
        // address below.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        // listen_after_bind blocks until the server is stopped, hence a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not started listening yet would not end it.
        for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ServiceSettings settings;
        // The path ends in /content/, so the routes registered by the rounds begin with it.
        settings.ContentApiBaseUrl = "http://127.0.0.1:" + std::to_string(port_) + "/content/";
        ServiceSettings::install(settings);
        stage::Director::getInstance()->reset();
    }
    // Stopping the server lets the listening thread return, so the join can finish; destroying a
    // thread still joinable would terminate the process. The folder goes last, after the client's
    // work has been drained.
    ~World() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
        FHttpClient::getInstance()->drainWork();
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    bool ok() const { return port_ > 0 && server_.is_running(); }
    httplib::Server& server() { return server_; }

    // Frames at 60 a second until `done`; the main-thread seconds of the frames from
    // the one on which an answer waited for its tick (the one it arrived on) through
    // the one after which `done` holds. Negative on the watchdog.
    double framesUntil(const std::function<bool()>& done) {
        FHttpClient* client = FHttpClient::getInstance();
        stage::Director* director = stage::Director::getInstance();
        double busy = 0;
        bool arrived = false;
        Clock::time_point next = Clock::now();
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            const Clock::time_point t0 = Clock::now();
            director->mainLoop(float(kFrame));
            const double spent = since(t0);
            // Testing done() as well catches an answer that arrives and is delivered within one
            // frame and so is never seen waiting. If frames 1 to 3 see nothing, frame 4 finds it
            // waiting (0.2 ms) and frame 5 files it (6 ms), the result is 6.2 ms.
            arrived = arrived || client->getWaitingCount() > 0 || done();
            if (arrived) busy += spent;
            if (done()) return busy;
            // Each deadline follows from the previous one, not from the present time, so
            // oversleeping does not add up. After a long frame sleep_until returns at once until
            // the pace is regained.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
            std::this_thread::sleep_until(next);
        }
        return -1;
    }

private:
    std::string dir_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace

Rounds shelfAnswers(const std::string& body, int rounds) {
    Rounds out;
    World world;
    if (!world.ok()) return out;
    // The handler holds `body` by reference, so the caller's text must outlive the World.
    world.server().Get("/content/shelf/listVideo", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    DataManager& dm = *DataManager::GetSingleton();
    // Answers are filed by the data manager the app names, as the app names its own.
    DataBaseManager::s_DataBaseManager = &dm;
    for (int round = 0; round < rounds; ++round) {
        // Emptied each round so that the check below proves this round's answer was filed, not an
        // earlier one's.
        dm.m_listShelfVideo.items.clear();
        // The count runs on across rounds, so the wait looks for a rise above this value.
        const unsigned long delivered = FHttpClient::getInstance()->getDeliveredCount();
        if (ZADUDAV::Shelf::doListVideoByShelf(true, nullptr, nullptr, "token", "mobile", "sh000001", 1, 1000) == 0) {
            std::fprintf(stderr, "bench_data_manager: the shelf request did not start\n");
            return {};
        }
        const double main = world.framesUntil([&] {
            return FHttpClient::getInstance()->getDeliveredCount() > delivered;
        });
        // A delivery alone does not prove success, so the list must also hold something.
        if (main < 0 || dm.m_listShelfVideo.items.empty()) {
            std::fprintf(stderr, "bench_data_manager: the shelf answer was not filed (%.3f s)\n", main);
            return {};
        }
        out.mainThread.push_back(main);
        const Clock::time_point t0 = Clock::now();
        Json::Value root;
        FUtils::JSON::parseText(body, root);
        // Read while `root` is still alive, so freeing the tree is not part of the parse time.
        out.parse.push_back(since(t0));
        stage::AutoreleasePool::getInstance().drain();
    }
    return out;
}

Rounds posterAnswers(int rounds) {
    Rounds out;
    World world;
    if (!world.ok()) return out;
    const std::string png = posterPng(7);
    if (png.empty()) return out;
    world.server().Get("/content/image/resize", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    for (int round = 0; round < rounds; ++round) {
        stage::RefPtr<PosterReceiver> receiver(new PosterReceiver());
        // Gives back the reference that came with `new`, leaving the RefPtr as the holder.
        receiver->release();
        stage::RefPtr<stage::Sprite> sprite(stage::Sprite::create());
        // A code not used before makes each round ask for a picture of its own.
        const std::string code = "poster-" + std::to_string(round) + ".png";
        if (ApiResourceLoader::doGetSpriteImage(false, nullptr, {receiver.get(), &PosterReceiver::onImage},
                                                sprite.get(), round, "", "token", code, kPosterWidth,
                                                kPosterHeight) == 0)
            return {};
        // Waits for the callback rather than the delivery count, so the time until the picture is
        // set on the sprite is included.
        const double main = world.framesUntil([&] { return receiver->done; });
        if (main < 0 || !receiver->shown) {
            std::fprintf(stderr, "bench_data_manager: the poster was not shown (%.3f s)\n", main);
            return {};
        }
        out.mainThread.push_back(main);
        stage::AutoreleasePool::getInstance().drain();
    }
    stage::TextureCache::getInstance().removeAllTextures();
    return out;
}

}  // namespace answerbench
