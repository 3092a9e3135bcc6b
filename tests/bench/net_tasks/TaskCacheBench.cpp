// Cost of the response cache: rewriting an index of 5,000 entries (every stored or
// refreshed answer does it once), and one cached answer from PrepareTask to the
// requester's callback. Prints one FIGURE line for each after the benchmark table.

#include <benchmark/benchmark.h>
#include <json/value.h>
#include <json/writer.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Classes/net/FHttpClient.h"
#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"

namespace {

// Measures the response cache from two sides: writing its index, and serving a stored answer
// through the task helper. Each benchmark builds a World, which points the cache at a temporary
// folder, fixes the clock and installs the manager, and which undoes the shared state when it goes
// out of scope. The first benchmark loads a prepared index file and saves existing entries again;
// the second stores one body and ticks the director until the requester's count rises.
// FigureReporter hands the times to main.
constexpr long kNow = 1700000000;
constexpr int kEntries = 5000;

class Manager : public DataBaseManager {
public:
    // Passes the state through without touching the answer, so no filing work enters the
    // measurement.
    API_STATE_TOKEN_DEF onParse(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&) { return state; }
};

class Requester : public stage::Ref {
public:
    // The count is how the benchmark notices a delivery.
    void onResult(API_STATE_TOKEN_DEF, const Json::Value& result, const std::string&) {
        ++delivered;
        benchmark::DoNotOptimize(result.size());
    }
    int delivered = 0;
};

// A private writable folder, a fixed clock and a host that answers the version.
struct World {
    // The path, clock and host are set before the benchmarks touch the cache. The folder name ends
    // in a slash because file names are appended to it directly.
    World() {
        char pattern[] = "/tmp/vexo-bench-tasks-XXXXXX";
        dir = ::mkdtemp(pattern) ? std::string(pattern) + "/" : std::string();
        stage::FileUtils::getInstance().setWritablePath(dir);
        FClock::setFixedNow(kNow);
        InProcessHostBridge::installNew().setHandler(HostMethods::kDeviceAppVersion,
                                                     [](const HostBridge::Args&) { return HostValue("1.0.0"); });
        FDeviceInfo::ResetForTests();
        DataBaseManager::s_DataBaseManager = &manager;
    }
    // Pending tasks go first, while the manager still exists. The static pointer is cleared
    // because the manager is a member and is destroyed with this object.
    ~World() {
        ApiBaseTaskHelper::ClearPending();
        TaskDataCache::ClearCache(false);
        DataBaseManager::s_DataBaseManager = nullptr;
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    Manager manager;
};

// The number makes each key distinct, and the same number gives the same key again, so entries can
// be prepared once and addressed later.
std::string key(int i) { return FUtils::Codec::md5("shelf/listVideo?mobile" + std::to_string(i)); }

void saveCacheInfo5000(benchmark::State& state) {
    World world;
    // An index of 5,000 fresh entries, loaded as at start.
    Json::Value index(Json::objectValue);
    for (int i = 0; i < kEntries; ++i) {
        Json::Value entry(Json::objectValue);
        entry["build"] = static_cast<Json::Int64>(kNow);
        entry["expired"] = static_cast<Json::Int64>(kNow + 1800);
        index["data/" + key(i)] = entry;
    }
    index["APP_VERSION"] = "1.0.0";
    std::filesystem::create_directories(world.dir + "data");
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    std::ofstream(world.dir + "data/cache") << Json::writeString(compact, index) << "\n";
    TaskDataCache::LoadCacheInfo();
    if (TaskDataCache::GetCacheInfo().size() != kEntries + 1) {
        state.SkipWithError("index not loaded");
        return;
    }

    // Each save stores a new expiry, as a refreshed answer does: an unchanged entry
    // writes nothing and would time nothing.
    int i = 0;
    for (auto _ : state) {
        const std::string name = "data/" + key(i % kEntries);
        ++i;
        if (!TaskDataCache::SaveCacheInfo(name, kNow + i, kNow + 1800 + i)) state.SkipWithError("index not written");
    }
}

void cacheHitEndToEnd(benchmark::State& state) {
    World world;
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    stage::RefPtr<stage::Scene> scene(stage::Scene::create());
    director->runWithScene(scene.get());
    director->mainLoop(0.f);

    // A catalogue answer of ordinary size.
    std::string body = "{\"status\":{\"code\":\"00000\"},\"start\":1,\"rows\":40,\"results\":[";
    for (int i = 0; i < 40; ++i) {
        if (i) body += ",";
        body += "{\"videocode\":\"v" + std::to_string(i) + "\",\"videoname\":\"測試影片\",\"ordernum\":" +
                std::to_string(i) + "}";
    }
    body += "]}";
    const std::string cached = key(0);
    TaskDataCache::StoreResponse("data", cached, body, 30);

    stage::RefPtr<Requester> requester(new Requester());
    requester->release();
    // Never contacted: every answer comes from the cache.
    const std::string url = "http://127.0.0.1:9/shelf/listVideo?";
    for (auto _ : state) {
        const int before = requester->delivered;
        ApiBaseTaskHelper::PrepareTask(false, 30, cached, url, "sh000003", "", nullptr, true, "data", scene.get(),
                                       {requester.get(), &Requester::onResult}, &Manager::onParse);
        // One frame of the client's tick length delivers it, once the answer worker has
        // parsed it: between frames the loop waits for the worker, as a host in app time
        // does.
        for (int frames = 0; requester->delivered == before && frames < 10; ++frames) {
            FHttpClient::getInstance()->waitForActivity(50);
            director->mainLoop(0.2f);
        }
        if (requester->delivered == before) state.SkipWithError("not delivered");
    }
    director->reset();
}

class FigureReporter : public benchmark::ConsoleReporter {
public:
    // Stores the adjusted time of successful plain runs under the benchmark's name, in its
    // registered unit.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                figures[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> figures;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("save_cache_info_5000", saveCacheInfo5000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache_hit_end_to_end", cacheHitEndToEnd)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Prints nothing for a run that was filtered out or failed. The unit is only text and must
    // agree with the one registered above.
    auto figure = [&](const char* run, const char* name, const char* unit) {
        auto it = reporter.figures.find(run);
        if (it != reporter.figures.end()) std::printf("FIGURE %s %.3f %s\n", name, it->second, unit);
    };
    figure("save_cache_info_5000", "save_cache_info_5000_ms", "ms");
    figure("cache_hit_end_to_end", "cache_hit_end_to_end_us", "us");
    return 0;
}
