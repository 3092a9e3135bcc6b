#pragma once
// Where the app's own log goes in vexo-sim: every line to a file (--app-log FILE, by
// default a file in the run's temporary folder), and only warnings and errors to the
// terminal too, so that the terminal keeps the script's own output readable.
//
// A line may come twice in a row (two requests failing alike say something); from its
// third time on it is not written again, and the run is noted once, as "(the line above
// N more times)", when a different line comes or the log ends.

#include <fstream>
#include <functional>
#include <string>

#include "engine/base/Log.h"

namespace desktop {

class AppLog {
public:
    // Writes a finished line ("W/vexo: ..."), newline included.
    using Writer = std::function<void(const std::string& line)>;

    // Folds repeated lines for one destination.
    class Folder {
    public:
        explicit Folder(Writer writer) : writer_(std::move(writer)) {}
        void add(const std::string& line);
        // Notes a pending run of repeats.
        void flush();

    private:
        Writer writer_;
        std::string last_;
        // Times the last line came in this run, and those not written.
        int seen_ = 0;
        int repeats_ = 0;
    };

    static std::string repeatNote(int times);
    static std::string lineOf(stage::LogLevel level, const std::string& tag, const std::string& message);

    AppLog();
    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    // Opens (truncates) `path`; false with a message naming it when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // Becomes the engine's log sink; `terminal` receives the warnings and errors.
    void install(Writer terminal);
    void write(stage::LogLevel level, const std::string& tag, const std::string& message);
    // Notes the repeats pending so far; the host calls it once a frame, so that whoever
    // reads the log while the app runs sees every line of the frames that have run.
    void noteRepeats();
    // Notes pending repeats, flushes the file and gives the engine back its default sink.
    void finish();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream file_;
    Folder toFile_;
    Folder toTerminal_;
    bool installed_ = false;
};

}  // namespace desktop
