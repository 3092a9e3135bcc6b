#pragma once
// One row of the fault matrix: the app in vexo-sim against vexo-demo-service with a fault
// switched on from the start, then switched off while the app runs, then (where the
// service can break a play request) switched on again for a tap on the front ball and off
// for a second tap. What it asked for is counted from the service's request log, per step
// of app time; the peak is the most requests in any 10 s of app time. Each step also
// counts the app's open connections to the service and reads its memory.
//
// A row may instead switch its fault on only once the main frame is up: then in a list
// (the station's hot list must give way to its message) or for a play (a tap on the
// front ball, then the back key must give the play up).

#include <string>
#include <vector>

namespace faulttest {

enum class Service {
    Up,        // the demo service, with the row's faults
    Down,      // nothing listens until the fault is switched off
    Dropping,  // a port that drops every connection until then
};

enum class Play {
    None,   // no play phase
    Fails,  // the tap ends in the box that says the video cannot be played now
    Plays,  // the tap still plays
};

enum class When {
    FromStart,  // the fault is on from the start, as above
    InList,     // on after the main frame, while the station's list is asked for
    InPlay,     // on after the main frame, for a tap on the front ball and the back key
};

struct FaultRow {
    const char* name;
    Service service;
    // NAME=VALUE switches of the demo service for the fault phase.
    std::vector<std::string> faults;
    // The start reaches the main frame while the fault is on; otherwise the splash must
    // show its retry notice at the end of the fault phase. Rows that may go either way
    // (a failure rate) check neither.
    enum { Completes, Stays, Either } start;
    Play play;
    When when = When::FromStart;
    // App seconds of the fault phase; 0 for the matrix's default.
    double faultSeconds = 0;
};

// The rows of the matrix.
const std::vector<FaultRow>& faultRows();
const FaultRow* faultRow(const std::string& name);

struct FaultResult {
    bool ran = false;               // the script ran to the end without the sim failing
    std::string failure;            // what went wrong, for the test's message
    int requests = 0;               // every request the service (or the dropping port) saw
    int peakPer10s = 0;             // the most in any 10 s window of app time
    std::string timeline;           // "APP-SECONDS:REQUESTS" for each step with requests
    bool mainDuringFault = false;   // the main frame came while the fault was on
    bool retryNoticeShown = false;  // the splash said it cannot reach the service
    bool recovered = false;         // the main frame came once the fault was off
    bool playFailedBox = false;     // the tap under the fault showed the box
    bool playedUnderFault = false;  // the tap under the fault played
    bool playedAfter = false;       // the tap after the fault played
    bool emptyTokenSent = false;    // some content request carried an empty access token
    double faultSeconds = 0;        // app time of the fault phase
    // App seconds from the fault (its start, the tap into the list, the tap on the ball)
    // to the state the user sees: the retry notice, the list's message, the loading box;
    // -1 when it never showed.
    double visibleAt = -1;
    bool listMessageShown = false;  // the list gave way to its message
    bool backClosedTheBox = false;  // the back key closed the play's loading box
    bool leaveBoxAfterBack = false; // ... and opened the leave box instead of only that
    int peakConnections = 0;        // the most connections from the app to the service at once
    long memoryStartKb = 0;         // the app's resident memory once it runs
    long memoryPeakKb = 0;          // its peak
    long memoryEndKb = 0;           // once the app runs again without the fault
    std::string outcome() const;
};

// Runs `row` with its files under `dir` (created afresh); `faultSeconds` of app time with
// the fault on. `playPhase` false skips the taps.
FaultResult runFaultRow(const FaultRow& row, const std::string& dir, double faultSeconds, bool playPhase);

// "fault | requests | peak per 10 s | outcome", one line.
std::string matrixLine(const FaultRow& row, const FaultResult& result);

}  // namespace faulttest
