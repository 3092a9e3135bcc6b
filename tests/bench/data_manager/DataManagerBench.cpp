// Cost of filing a large answer: a shelf of 1,000 videos and a category of 1,000 episodes,
// each parsed and filed by its handler, against parsing the same body alone. Prints one
// RATIO line per answer (handler with parse / parse alone) after the benchmark table.
// Then the same shelf and posters arriving through the HTTP client from a loopback
// service: `RATIO shelf_answer_main_thread_vs_parse` (the main thread's time from the
// answer's arrival to its filing against a bare parse) and the FIGURE lines
// `shelf_answer_main_thread_ms` and `poster_answer_main_thread_ms` (medians, with maxima).
// The ratio comes from rounds that time the two one after the other, so that the load of
// a busy machine falls on both alike; it is the median of the rounds' ratios.

#include <benchmark/benchmark.h>
#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "data_manager/AnswerArrival.h"

namespace {

// Sets the rows in both answers and the threshold for a filed answer; the benchmark names spell
// the number out separately.
constexpr int kCount = 1000;
// 2024-03-15 12:00:00 UTC.
constexpr std::time_t kNow = 1710504000;

// Minutes follow from the day, to vary the text without another draw: day 15 gives 105 % 60 = 45,
// so date(2024, 3, 15, 12) is "2024-03-15 12:45:00". The first ten characters are the date alone.
std::string date(int year, int month, int day, int hour) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", year, month, day, hour, (day * 7) % 60);
    return text;
}

// For code "v100000", type "01" and suffix "_1.jpg" the imagecode is "v100000-01" and the
// imagename "v100000_1.jpg".
Json::Value image(const std::string& code, const char* type, const char* suffix) {
    Json::Value i(Json::objectValue);
    i["imagecode"] = code + "-" + type;
    i["imagename"] = code + suffix;
    i["imagetype"] = type;
    return i;
}

// Service answers come compact, on one line.
std::string compact(const Json::Value& answer) {
    Json::StreamWriterBuilder builder;
    // With an empty indentation the jsoncpp writer puts out neither line breaks nor indents.
    builder["indentation"] = "";
    return Json::writeString(builder, answer);
}

// The fields both answers share. rows and numfound are equal, so the answer presents itself as
// complete in one page, and results is made an array at once so that it is one even with no rows
// appended.
Json::Value envelope(int rows) {
    Json::Value answer(Json::objectValue);
    answer["status"]["code"] = "00000";
    answer["status"]["message"] = "success";
    answer["start"] = 1;
    answer["rows"] = rows;
    answer["numfound"] = rows;
    answer["results"] = Json::Value(Json::arrayValue);
    return answer;
}

// A shelf answer shaped like the catalogue's: every video with its dates, texts, staff,
// pictures, files, tags and category; a few of them already off the shelf.
std::string shelfAnswer() {
    // The fixed seed repeats the same draws on every run with the same standard library, so
    // timings are of the same text.
    std::mt19937 rng(1000);
    // Stopping at 28 keeps the day valid in every month, February included.
    std::uniform_int_distribution<int> day(1, 28);
    Json::Value answer = envelope(kCount);
    for (int i = 0; i < kCount; ++i) {
        const std::string code = "v" + std::to_string(100000 + i);
        Json::Value v(Json::objectValue);
        // Every tenth video has -1 in place of its position: i = 0 gives -1, i = 1 gives 2.
        v["ordernum"] = i % 10 == 0 ? -1 : i + 1;
        v["videocode"] = code;
        v["videoname"] = "熱門影片第" + std::to_string(i + 1) + "集";
        v["subtitle"] = "一部關於家人與成長的故事";
        v["originalname"] = "Original Title " + std::to_string(i);
        v["language"] = i % 3 == 0 ? "en" : "zh";
        v["publishdate"] = date(2023, 1 + i % 12, day(rng), 0).substr(0, 10);
        v["onshelftime"] = date(2024, 1 + i % 3, day(rng), 8);
        // Every fiftieth video, 20 in all, left the shelf on 2024-03-01, before kNow; the others
        // leave during 2025, after it.
        v["offshelftime"] = i % 50 == 0 ? date(2024, 3, 1, 0) : date(2025, 1 + i % 12, day(rng), 23);
        v["buildtime"] = date(2023, 12, day(rng), 10);
        // The remainder keeps the day within 1 to 14, so each update lies before kNow on the 15th:
        // a draw of 28 becomes day 1.
        v["updatetime"] = date(2024, 3, day(rng) % 14 + 1, 21);
        v["publisher"] = "影音發行有限公司";
        v["classification"] = i % 4 == 0 ? "PG-13" : "G";
        v["averageRank"] = 3.5 + (i % 10) / 10.0;
        v["freecontent"] = i % 7 == 0;
        Json::Value shortIntro(Json::objectValue);
        shortIntro["title"] = "短簡介";
        shortIntro["desp"] = "兩個年輕人在城市裡相遇。";
        Json::Value longIntro(Json::objectValue);
        longIntro["title"] = "長簡介";
        // The run of 40 one-byte characters joins multi-byte text, so the parser meets both in one
        // string.
        longIntro["desp"] = std::string(40, 'x') + "他們在城市裡相遇，經歷了許多事，最後明白了家的意義。";
        // Naming a key that does not exist yet creates a null value, which append turns into an
        // array; the lists here need no setup for that reason.
        v["despList"].append(shortIntro);
        v["despList"].append(longIntro);
        v["directors"].append("導演" + std::to_string(i % 17));
        // Three neighbouring names out of 41, wrapping round: i = 40 takes 40, 0 and 1. Videos
        // therefore share actors, as they share directors, tags and categories.
        for (int a = 0; a < 3; ++a) v["actors"].append("演員" + std::to_string((i + a) % 41));
        v["images"].append(image(code, "01", "_1.jpg"));
        v["images"].append(image(code, "02", "_tab1.jpg"));
        v["images"].append(image(code, "03", "_bg.jpg"));
        for (const char* type : {"01", "02"}) {
            Json::Value f(Json::objectValue);
            f["filekey"] = code + "-" + type;
            f["filename"] = code + "_" + type + ".mp4";
            f["filetype"] = type;
            // 700 * 1024 * 1024 bytes, which still fits a 32-bit signed integer.
            f["filesize"] = 734003200;
            f["filelength"] = 5400 + i;
            f["videocode"] = code;
            v["files"].append(f);
        }
        // Two neighbouring tags out of 30, so i = 29 gets tg29 and tg0.
        for (int t = 0; t < 2; ++t) {
            Json::Value tag(Json::objectValue);
            tag["tagcode"] = "tg" + std::to_string((i + t) % 30);
            tag["tagname"] = "標籤" + std::to_string((i + t) % 30);
            v["tags"].append(tag);
        }
        Json::Value category(Json::objectValue);
        category["categorycode"] = "vc000" + std::to_string(i % 8);
        category["categoryname"] = "電影";
        v["categories"].append(category);
        Json::Value type(Json::objectValue);
        type["typecode"] = "tp000" + std::to_string(i % 5);
        type["typename"] = "動作";
        v["types"].append(type);
        answer["results"].append(v);
    }
    return compact(answer);
}

// A category answer of episodes with their pictures, category, introduction and tags.
std::string categoryAnswer() {
    // No random draws here: every field follows from the index alone.
    Json::Value answer = envelope(kCount);
    for (int i = 0; i < kCount; ++i) {
        const std::string code = "ep" + std::to_string(100000 + i);
        Json::Value e(Json::objectValue);
        e["episodecode"] = code;
        e["episodename"] = "連續劇第" + std::to_string(i + 1) + "部";
        // Twenty groups of 50 episodes each, spread through the list rather than lying together.
        e["groupname"] = "group" + std::to_string(i % 20);
        e["videocount"] = 10 + i % 30;
        e["images"].append(image(code, "01", "_1.jpg"));
        e["images"].append(image(code, "02", "_tab1.jpg"));
        Json::Value category(Json::objectValue);
        category["categorycode"] = "vc0002";
        category["categoryname"] = "戲劇";
        e["categories"].append(category);
        Json::Value intro(Json::objectValue);
        intro["title"] = "簡介";
        intro["desp"] = "一個家族三代人的故事，笑中帶淚。" + std::string(60, 'y');
        e["despList"].append(intro);
        for (int t = 0; t < 2; ++t) {
            Json::Value tag(Json::objectValue);
            tag["tagcode"] = "tg" + std::to_string((i + t) % 30);
            tag["tagname"] = "標籤";
            e["tags"].append(tag);
        }
        answer["results"].append(e);
    }
    return compact(answer);
}

// Both texts are built on the first call, whichever is asked for, and then kept until the program
// ends. Callers fetch the text before they start timing, so building it is never measured, and the
// reference may be handed on freely.
const std::string& body(bool shelf) {
    static const std::string shelfBody = shelfAnswer();
    static const std::string categoryBody = categoryAnswer();
    return shelf ? shelfBody : categoryBody;
}

// The baseline for parseAndFile. The tree is built and freed inside the loop in both, so the
// difference between them is the handler's work.
void parseOnly(benchmark::State& state, bool shelf) {
    const std::string& text = body(shelf);
    for (auto _ : state) {
        Json::Value root;
        FUtils::JSON::parseText(text, root);
        // Keeps the optimizer from dropping a parse whose result nobody reads.
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Every iteration parses afresh, so the handler gets an untouched tree each time, and files under
// the same code into the one data manager, on top of what the iteration before left there.
void parseAndFile(benchmark::State& state, bool shelf) {
    const std::string& text = body(shelf);
    DataManager& dm = *DataManager::GetSingleton();
    for (auto _ : state) {
        Json::Value root;
        FUtils::JSON::parseText(text, root);
        const API_STATE_TOKEN_DEF result = shelf ? dm.onListVideoByShelfDone(API_STATE_SUCCESS, root, "sh000001")
                                                 : dm.onListEpisodeByCategoryDone(API_STATE_SUCCESS, root, "vc0002");
        benchmark::DoNotOptimize(result);
    }
    // Looked up after the loop, outside the timing, to show that the handler really kept the rows
    // and did not return early.
    const std::size_t held =
        shelf ? dm.m_listShelfVideo.items.size() : dm.m_mapEpisodeByCategory["vc0002"].items.size();
    // At least 900 of the 1,000 must be held, which leaves room for the 20 videos already off the
    // shelf. An error set here keeps the run out of the reporter's times, and main then returns a
    // failure.
    if (held < kCount * 9 / 10) state.SkipWithError("the answer was not filed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Without colour, so that the lines printed after the table start clean.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    TimeReporter() : ConsoleReporter(OO_Tabular) {}
    // Prints the table as usual, then notes each plain run by name for main to look up. Aggregates
    // such as means and runs that ended in an error are left out.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // Real time per iteration in the unit the benchmark was registered with, milliseconds here.
    std::map<std::string, double> times;
};

// Odd, so that the median is a true middle value: index 15 of 0 to 30.
constexpr int kRounds = 31;
// Answers through the client run in real time, a few tenths of a second each.
constexpr int kArrivalRounds = 15;

// Takes a copy, because sorting must not reorder the caller's rounds. Fifteen values give index 7;
// an even number gives the upper of the middle two, and an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// max_element on an empty range returns its end, which must not be read, hence the test.
double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The second reading comes after `work` has returned, so freeing its local variables counts too,
// for both sides of a ratio.
double secondsOf(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Median over rounds of (parse and file) / (parse alone), each round timing both.
double interleavedRatio(bool shelf) {
    // Fetched ahead of the rounds, so that building the text cannot fall into the first one.
    const std::string& text = body(shelf);
    DataManager& dm = *DataManager::GetSingleton();
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double parse = secondsOf([&] {
            Json::Value root;
            FUtils::JSON::parseText(text, root);
            benchmark::DoNotOptimize(root);
        });
        const double handler = secondsOf([&] {
            Json::Value root;
            FUtils::JSON::parseText(text, root);
            benchmark::DoNotOptimize(shelf ? dm.onListVideoByShelfDone(API_STATE_SUCCESS, root, "sh000001")
                                           : dm.onListEpisodeByCategoryDone(API_STATE_SUCCESS, root, "vc0002"));
        });
        // A round in which the clock shows no time for the parse is dropped rather than divided by
        // zero.
        if (parse > 0) ratios.push_back(handler / parse);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The zone is set before anything handles dates, so that local time equals UTC and the
    // answers' dates read alike on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // Holds FClock between the off-shelf dates of March 2024 and those of 2025, whatever day the
    // benchmark is run.
    FClock::setFixedNow(kNow);
    // Lives until main returns, and is set up before the benchmarks and the rounds, which reach
    // their data manager through GetSingleton().
    DataManager dm;
    dm.Initialize();

    // The loop below finds the times by these names, as "shelf_1000" or "category_1000" plus
    // "_parse" or "_handler", so a change of name has to be made in both places. The last argument
    // becomes `shelf`.
    benchmark::RegisterBenchmark("shelf_1000_parse", parseOnly, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("shelf_1000_handler", parseAndFile, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("category_1000_parse", parseOnly, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("category_1000_handler", parseAndFile, false)->Unit(benchmark::kMillisecond);

    // Takes the library's own options out of argv; whatever remains is reported as unrecognized
    // and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int failed = 0;
    for (const char* answer : {"shelf_1000", "category_1000"}) {
        const auto parse = reporter.times.find(std::string(answer) + "_parse");
        const auto handler = reporter.times.find(std::string(answer) + "_handler");
        // A time is missing when its benchmark was filtered out on the command line or ended in an
        // error. The other answer is still printed, but the exit status becomes 1.
        if (parse == reporter.times.end() || handler == reporter.times.end() || parse->second <= 0) {
            failed = 1;
            continue;
        }
        // The ratio comes from fresh rounds, not from the two table times; the table supplies only
        // the handler's figure below. The first letter tells "shelf_1000" from "category_1000".
        std::printf("RATIO %s_handler_vs_parse %.2f\n", answer, interleavedRatio(answer[0] == 's'));
        std::printf("FIGURE %s_handler %.2f ms\n", answer, handler->second);
    }

    // The same shelf, and posters, arriving through the HTTP client in paced frames.
    const answerbench::Rounds shelves = answerbench::shelfAnswers(body(true), kArrivalRounds);
    const answerbench::Rounds posters = answerbench::posterAnswers(kArrivalRounds);
    // Either list being empty means its rounds failed, and without both the figures below would
    // print as zeros.
    if (shelves.mainThread.empty() || posters.mainThread.empty()) {
        std::fprintf(stderr, "bench_data_manager: answers through the client failed\n");
        return 1;
    }
    // Only the shelf rounds fill `parse`; the poster rounds leave it empty.
    const double parse = median(shelves.parse);
    // One median divided by another, for example 12 ms over 8 ms printing 1.50; a parse median of
    // zero prints 0.
    std::printf("RATIO shelf_answer_main_thread_vs_parse %.2f\n", parse > 0 ? median(shelves.mainThread) / parse : 0);
    // Rounds hold seconds, so a factor of 1e3 gives the milliseconds named in the line.
    std::printf("FIGURE shelf_answer_main_thread_ms %.2f ms\n", median(shelves.mainThread) * 1e3);
    std::printf("FIGURE shelf_answer_main_thread_max_ms %.2f ms\n", largest(shelves.mainThread) * 1e3);
    std::printf("FIGURE poster_answer_main_thread_ms %.2f ms\n", median(posters.mainThread) * 1e3);
    std::printf("FIGURE poster_answer_main_thread_max_ms %.2f ms\n", largest(posters.mainThread) * 1e3);
    // Still 1 if one of the table's answers lacked a time, even though the arrival figures were
    // printed.
    return failed;
}
