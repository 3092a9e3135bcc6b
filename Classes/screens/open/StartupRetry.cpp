#include "Classes/screens/open/StartupRetry.h"

#include <algorithm>
#include <cmath>

bool StartupRetry::beginCheck(double now) {
    if (isFailing() && !m_bRoundOpen && !isDue(now)) return false;
    m_bRoundOpen = true;
    m_dRoundAt = now;
    return true;
}

void StartupRetry::noteFailure(double now) {
    if (!m_bRoundOpen) return;
    m_bRoundOpen = false;
    ++m_iFailedRounds;
    // Counted from the round's requests, so that requests are spaced by the delay
    // however long the failure took to arrive.
    m_dNextAt = std::max(m_dRoundAt + currentDelay(), now);
}

void StartupRetry::noteProgress(double now) {
    m_iFailedRounds = 0;
    m_dNextAt = 0;
    // The requests that follow an accepted answer belong to a round of their own.
    m_bRoundOpen = true;
    m_dRoundAt = now;
}

void StartupRetry::retryNow(double now) {
    if (isWaiting()) m_dNextAt = now;
}

int StartupRetry::secondsLeft(double now) const {
    if (!isFailing() || isDue(now)) return 0;
    return static_cast<int>(std::ceil(m_dNextAt - now - 1e-6));
}

double StartupRetry::currentDelay() const {
    if (m_iFailedRounds <= 0) return kFirstDelay;
    const int doublings = std::min(m_iFailedRounds - 1, 8);
    return std::min(kFirstDelay * static_cast<double>(1 << doublings), kLongestDelay);
}
