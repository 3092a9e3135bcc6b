// The pace of the opening scene's repeats on its own: waits that double from 2 s up to
// 30 s, one step per failed round however many of its requests failed, back to the
// regular pace on any accepted answer, and a touch that ends a wait.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/screens/open/StartupRetry.h"

namespace {

TEST(StartupRetry, WaitsDoubleFromTwoSecondsUpToHalfAMinute) {
    StartupRetry retry;
    double now = 0;
    std::vector<double> waits;
    for (int round = 0; round < 8; ++round) {
        ASSERT_TRUE(retry.beginCheck(now)) << "round " << round;
        retry.noteFailure(now + 0.5);
        // Several failures of one round count once.
        retry.noteFailure(now + 0.6);
        EXPECT_TRUE(retry.isWaiting());
        double next = now;
        while (!retry.beginCheck(next)) next += 0.1;
        waits.push_back(next - now);
        now = next;
    }
    const std::vector<double> expected = {2, 4, 8, 16, 30, 30, 30, 30};
    ASSERT_EQ(waits.size(), expected.size());
    for (std::size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 0.11) << "wait " << i;
}

TEST(StartupRetry, AnAnswerThatArrivesLateIsRetriedAtOnce) {
    StartupRetry retry;
    ASSERT_TRUE(retry.beginCheck(0));
    // A failure 3 s after its request: the 2 s are over already.
    retry.noteFailure(3);
    EXPECT_TRUE(retry.isDue(3));
    EXPECT_TRUE(retry.beginCheck(3));
}

TEST(StartupRetry, AnAcceptedAnswerBringsBackTheRegularPace) {
    StartupRetry retry;
    for (double now : {0.0, 2.0, 6.0}) {
        ASSERT_TRUE(retry.beginCheck(now));
        retry.noteFailure(now);
    }
    EXPECT_EQ(retry.failedRounds(), 3);
    EXPECT_FALSE(retry.beginCheck(7));
    retry.noteProgress(7);
    EXPECT_FALSE(retry.isFailing());
    EXPECT_TRUE(retry.beginCheck(7));
    // The next failure waits 2 s again.
    retry.noteFailure(7.5);
    EXPECT_DOUBLE_EQ(retry.currentDelay(), 2);
    EXPECT_FALSE(retry.beginCheck(8.9));
    EXPECT_TRUE(retry.beginCheck(9.0));
}

TEST(StartupRetry, ATouchEndsTheWaitAndTheNoticeCountsDown) {
    StartupRetry retry;
    ASSERT_TRUE(retry.beginCheck(0));
    retry.noteFailure(0.2);
    ASSERT_TRUE(retry.beginCheck(2));
    retry.noteFailure(2.2);
    // 4 s from the round's start at 2 s.
    EXPECT_EQ(retry.secondsLeft(2.2), 4);
    EXPECT_EQ(retry.secondsLeft(5.5), 1);
    EXPECT_FALSE(retry.beginCheck(3));
    retry.retryNow(3);
    EXPECT_EQ(retry.secondsLeft(3), 0);
    EXPECT_TRUE(retry.beginCheck(3));
    // A touch while nothing waits changes nothing.
    StartupRetry healthy;
    healthy.retryNow(1);
    EXPECT_FALSE(healthy.isFailing());
    EXPECT_TRUE(healthy.beginCheck(1));
}

}  // namespace
