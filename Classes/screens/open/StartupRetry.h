#pragma once
// The pace of the opening scene's repeats while the service fails. After a round of
// requests in which something failed, the failed requests go out again only after 2 s,
// then 4, 8 and 16 s, and from then on every 30 s; any accepted answer brings back the
// regular pace. A touch may cut a wait short. Times are app seconds.

class StartupRetry {
public:
    static constexpr double kFirstDelay = 2.0;
    static constexpr double kLongestDelay = 30.0;

    // Whether a check may send now. A check that may opens a round.
    bool beginCheck(double now);
    // Something the open round asked for failed: the next round waits, longer each time.
    // Further failures of the same round change nothing.
    void noteFailure(double now);
    // An answer was accepted: back to the regular pace.
    void noteProgress(double now);
    // The wait ends now (a touch).
    void retryNow(double now);

    // A round failed and no answer has been accepted since.
    bool isFailing() const { return m_iFailedRounds > 0; }
    // Failing, and waiting for the next round to be due.
    bool isWaiting() const { return isFailing() && !m_bRoundOpen; }
    bool isDue(double now) const { return now >= m_dNextAt; }
    // Whole seconds until the next round, rounded up; 0 when it is due.
    int secondsLeft(double now) const;
    // The wait after the rounds failed so far.
    double currentDelay() const;
    int failedRounds() const { return m_iFailedRounds; }

private:
    int m_iFailedRounds = 0;
    bool m_bRoundOpen = false;
    // When the open round (or the last one) began, and when the next may.
    double m_dRoundAt = 0;
    double m_dNextAt = 0;
};
