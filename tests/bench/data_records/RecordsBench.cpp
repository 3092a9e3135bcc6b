// Cost of ordering a thousand videos, the size of a large category or favourites list.
// Prints one FIGURE line per ordering after the benchmark table.

#include <benchmark/benchmark.h>
#include <json/value.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Classes/data/ListVideo.h"

namespace {

// Times three ListVideo orderings and two ways of filling a list, all on the same 1,000 generated
// videos. The videos are built once, and each pass copies them while the timer is paused, so that
// a pass starts from the same shuffled input. FigureReporter collects the times by name for main
// to print after the table.
constexpr int kCount = 1000;

// Videos shaped like the catalogue's, in a shuffled order with repeated keys.
std::vector<VideoItem> makeVideos() {
    std::mt19937 rng(1000);
    // Both ends are included, so 1,000 videos share 501 possible order numbers and some must
    // repeat.
    std::uniform_int_distribution<int> order(0, kCount / 2);
    // Offsets in seconds from 90 days before to 30 days after, -7,776,000 to 2,592,000, so both
    // signs occur.
    std::uniform_int_distribution<int> seconds(-90 * 86400, 30 * 86400);
    std::vector<VideoItem> videos;
    videos.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        Json::Value j(Json::objectValue);
        const std::string code = "v" + std::to_string(100000 + i);
        j["ordernum"] = order(rng);
        j["videocode"] = code;
        j["videoname"] = "測試影片第" + std::to_string(i) + "集";
        j["subtitle"] = "subtitle of a fairly ordinary length";
        j["onshelftime"] = "2024-01-01 00:00:00";
        j["offshelftime"] = "2025-01-01 00:00:00";
        j["buildtime"] = "2024-02-01 08:00:00";
        j["updatetime"] = "2024-03-10 21:15:00";
        j["classification"] = "PG";
        for (const char* type : {"01", "02", "03"}) {
            Json::Value image(Json::objectValue);
            image["imagecode"] = code + "-" + type;
            image["imagetype"] = type;
            image["imagename"] = code + "_" + type + ".jpg";
            j["images"].append(image);
        }
        for (const char* type : {"01", "02"}) {
            Json::Value file(Json::objectValue);
            file["filekey"] = code + "-file-" + type;
            file["filetype"] = type;
            file["filesize"] = 700000000;
            j["files"].append(file);
        }
        Json::Value desp(Json::objectValue);
        desp["title"] = "長簡介";
        desp["desp"] = std::string(300, 'x');
        j["despList"].append(desp);
        VideoItem v;
        v.setData(i + 1, j);
        // Assigned after setData, so the random value stands whatever setData left in the field.
        v.dateDiff = seconds(rng);
        videos.push_back(std::move(v));
    }
    return videos;
}

// Built on the first call, which the benchmarks make while the timer is paused; the reference
// stays valid until the program ends.
const std::vector<VideoItem>& videos() {
    static const std::vector<VideoItem> all = makeVideos();
    return all;
}

// The member pointer lets one body serve the three orderings.
void sortList(benchmark::State& state, void (ListVideo::*sort)()) {
    ListVideo list;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass left the list sorted. Without a fresh copy, later passes would time
        // the sorting of ordered input.
        list.items = videos();
        state.ResumeTiming();
        (list.*sort)();
        benchmark::DoNotOptimize(list.items.data());
    }
}

// Files the 1,000 videos into an empty list, one at a time or as one page.
void insertList(benchmark::State& state, bool asPage) {
    ListVideo list;
    std::vector<VideoItem> pending;
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        // Both branches move the videos out of this vector, so it is refilled for each pass,
        // outside the timing.
        pending = videos();
        state.ResumeTiming();
        if (asPage) {
            list.setItems(std::move(pending));
        } else {
            for (VideoItem& v : pending) list.setItem(std::move(v));
        }
        benchmark::DoNotOptimize(list.items.data());
    }
}

// Without colour, so that the lines printed after the table start clean.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {}
    // Keeps plain, successful runs only. The map orders by name, so the insert figures are printed
    // before the sort figures although they are registered last.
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
    // The unit set here is also the unit of the stored time, and the output below prints "us" as
    // fixed text; change the two together.
    benchmark::RegisterBenchmark("sort_1000_bubbleSort", sortList, &ListVideo::bubbleSort)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("sort_1000_bubbleSortDes", sortList, &ListVideo::bubbleSortDes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("sort_1000_bubbleSortByDate", sortList, &ListVideo::bubbleSortByDate)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("insert_1000_setItem", insertList, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("insert_1000_setItems", insertList, true)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark that was filtered out or failed has no entry and prints no line; the exit code
    // stays 0.
    for (const auto& [name, micros] : reporter.figures) std::printf("FIGURE %s %.1f us\n", name.c_str(), micros);
    return 0;
}
