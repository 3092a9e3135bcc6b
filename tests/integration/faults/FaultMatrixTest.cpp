// The app against a failing service, one fault a row: no crash and no hang, a bounded
// rate of requests (counted from the service's log per step of app time), the state the
// user sees (the retry notice on the splash, the box on a failed play), and a recovery
// once the fault is switched off while the app runs. Each row prints its line of the
// matrix: fault, requests, peak per 10 s, peak connections, time to the visible state,
// memory, outcome.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "integration/faults/FaultRun.h"

namespace faulttest {
namespace {

// App time with the fault on: long enough for the waits between retries to grow to 16 s.
constexpr double kFaultSeconds = 40;
// The most requests in any 10 s of app time. A healthy start asks for about 30 things in
// its first seconds; a failing one may repeat its failed requests a few times early on,
// but must not keep up a storm (one that repeats everything every 2 s goes past 55).
constexpr int kPeakBound = 50;
// A service that goes silent: the splash says so within 10 s of app time, a list within 20 s;
// the app keeps no more than a few connections open meanwhile: one sign-in, one token, and
// in the main frame the pictures of the screen, never a pile of the same requests again.
constexpr double kSplashBound = 10;
constexpr double kListBound = 20;
// Usually 3 to 6, also on a loaded machine. The pile this guards against was 13 and
// more; the margin is for a slow machine, where the stalled ones outlive their
// real-time bound for more app time.
constexpr int kConnectionBound = 12;
// A huge answer is stopped at its bound: the app's memory never grows by more than that
// much, and gives it back.
constexpr long kHugeGrowthKb = 128 * 1024;
constexpr long kHugeKeptKb = 48 * 1024;
// The address sanitizer keeps freed blocks in quarantine and pads every block, so the
// app's memory says nothing there about what the app holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

std::string buildDir() {
    const char* d = std::getenv("VEXO_BUILD_DIR");
    return d ? d : "build";
}

class FaultMatrix : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultMatrix, SurvivesTheFaultAndRecovers) {
    const FaultRow& row = GetParam();
    const FaultResult r = runFaultRow(row, buildDir() + "/faults/" + row.name, kFaultSeconds, true);
    std::printf("%s\n", matrixLine(row, r).c_str());
    ASSERT_TRUE(r.ran) << r.failure;
    EXPECT_LE(r.peakPer10s, kPeakBound) << "requests by app time: " << r.timeline;
    EXPECT_FALSE(r.emptyTokenSent) << "a content request went out with an empty access token";
    if (row.start == FaultRow::Completes) {
        EXPECT_TRUE(r.mainDuringFault) << "the start did not complete under the fault";
    }
    if (row.start == FaultRow::Stays) {
        EXPECT_FALSE(r.mainDuringFault);
        EXPECT_TRUE(r.retryNoticeShown) << "the splash did not say that the service cannot be reached";
    }
    EXPECT_TRUE(r.recovered) << "no main frame once the fault was off";
    if (row.faultSeconds > 0) {
        EXPECT_LE(r.peakConnections, kConnectionBound);
    }
    if (row.faultSeconds > 0 && row.when == When::FromStart) {
        EXPECT_GE(r.visibleAt, 0) << "the splash never said that the service cannot be reached";
        EXPECT_LE(r.visibleAt, kSplashBound);
    }
    if (row.when == When::InList) {
        EXPECT_TRUE(r.listMessageShown) << "the list kept its loading box";
        EXPECT_LE(r.visibleAt, kListBound);
    }
    if (row.when == When::InPlay) {
        EXPECT_GE(r.visibleAt, 0) << "no loading box for the play";
        EXPECT_TRUE(r.backClosedTheBox) << "the back key did not give the play up";
        EXPECT_FALSE(r.leaveBoxAfterBack) << "the back key also asked to leave the app";
        EXPECT_FALSE(r.playedUnderFault);
        EXPECT_TRUE(r.playedAfter) << "no play once the fault was off";
    }
    if (std::string(row.name) == "answer-100mb" && kMemoryMeasurable) {
        EXPECT_LE(r.memoryPeakKb - r.memoryStartKb, kHugeGrowthKb);
        EXPECT_LE(r.memoryEndKb - r.memoryStartKb, kHugeKeptKb);
    }
    if (row.play == Play::Fails) {
        EXPECT_TRUE(r.playFailedBox) << "a failed play did not tell the user";
        EXPECT_FALSE(r.playedUnderFault);
    }
    if (row.play == Play::Plays) {
        EXPECT_TRUE(r.playedUnderFault);
    }
    if (row.play != Play::None) {
        EXPECT_TRUE(r.playedAfter) << "no play once the fault was off";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(faultRows()),
                         [](const ::testing::TestParamInfo<FaultRow>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace faulttest
