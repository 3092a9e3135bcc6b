// The fault matrix as a figure: every row's fault phase (the app in vexo-sim against
// vexo-demo-service with the fault on, then off), side by side, and the most requests
// any row made in 10 s of app time.
//
// Prints the matrix and `FIGURE fault_peak_requests_per_10s`.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "integration/faults/FaultRun.h"

namespace {

// As in the matrix test.
constexpr double kFaultSeconds = 40;

std::string tempFolder() {
    char pattern[] = "/tmp/bench-faults-XXXXXX";
    return mkdtemp(pattern) ? std::string(pattern) : std::string("/tmp");
}

std::vector<faulttest::FaultResult> g_results;

void faultMatrix(benchmark::State& state) {
    const std::vector<faulttest::FaultRow>& rows = faulttest::faultRows();
    const std::string folder = tempFolder();
    for (auto _ : state) {
        std::vector<faulttest::FaultResult> results(rows.size());
        std::vector<std::thread> runs;
        for (std::size_t i = 0; i < rows.size(); ++i)
            runs.emplace_back([&, i] {
                results[i] = faulttest::runFaultRow(rows[i], folder + "/" + rows[i].name, kFaultSeconds, false);
            });
        for (std::thread& run : runs) run.join();
        g_results = results;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace

BENCHMARK(faultMatrix)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::vector<faulttest::FaultRow>& rows = faulttest::faultRows();
    if (g_results.size() != rows.size()) return 1;
    int peak = 0;
    bool allRan = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::printf("%s\n", faulttest::matrixLine(rows[i], g_results[i]).c_str());
        peak = std::max(peak, g_results[i].peakPer10s);
        allRan = allRan && g_results[i].ran;
    }
    std::printf("FIGURE fault_peak_requests_per_10s %d requests\n", peak);
    return allRan ? 0 : 1;
}
