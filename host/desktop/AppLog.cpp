/*
 * Formats each engine log line once and passes it to two Folder objects, one writing to the opened
 * file and one to the terminal writer that install() is given. The engine's sink is a lambda
 * holding this object's address, so it has to be taken out again, as finish() does, before the
 * object goes.
 */
#include "host/desktop/AppLog.h"

namespace desktop {

namespace {

const char* levelLetter(stage::LogLevel level) {
    switch (level) {
        case stage::LogLevel::Debug: return "D";
        case stage::LogLevel::Info: return "I";
        case stage::LogLevel::Warn: return "W";
        case stage::LogLevel::Error: return "E";
    }
    return "?";
}

}  // namespace

void AppLog::Folder::add(const std::string& line) {
    if (!last_.empty() && line == last_) {
        // Two copies are written and later ones only counted: five equal lines give two lines and
        // then "(the line above 3 more times)" at the next flush.
        if (++seen_ > 2) {
            ++repeats_;
            return;
        }
    } else {
        flush();
        last_ = line;
        seen_ = 1;
    }
    if (writer_) writer_(line);
}

// last_ and seen_ stay as they are, so a run that goes on after a per-frame flush remains folded,
// and its next note counts only the copies since this one.
void AppLog::Folder::flush() {
    if (repeats_ > 0 && writer_) writer_(repeatNote(repeats_));
    repeats_ = 0;
}

std::string AppLog::repeatNote(int times) {
    return "(the line above " + std::to_string(times) + (times == 1 ? " more time)\n" : " more times)\n");
}

std::string AppLog::lineOf(stage::LogLevel level, const std::string& tag, const std::string& message) {
    std::string line = std::string(levelLetter(level)) + "/" + tag + ": " + message;
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

// Each line reaches the file at once: a test reads the log while the app runs, and a
// crash must not take its last lines with it.
AppLog::AppLog() : toFile_([this](const std::string& line) { file_ << line << std::flush; }), toTerminal_(nullptr) {}

AppLog::~AppLog() { finish(); }

bool AppLog::open(const std::string& path, std::string& error) {
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        error = "cannot write the app log " + path;
        return false;
    }
    path_ = path;
    return true;
}

void AppLog::install(Writer terminal) {
    toTerminal_ = Folder(std::move(terminal));
    stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& message) {
        write(level, tag, message);
    });
    installed_ = true;
}

void AppLog::write(stage::LogLevel level, const std::string& tag, const std::string& message) {
    const std::string line = lineOf(level, tag, message);
    if (file_.is_open()) toFile_.add(line);
    if (level == stage::LogLevel::Warn || level == stage::LogLevel::Error) toTerminal_.add(line);
}

void AppLog::noteRepeats() {
    toFile_.flush();
    toTerminal_.flush();
}

// A second run, from the destructor after a call by hand, notes nothing again: installed_ and both
// repeat counts were cleared by the first.
void AppLog::finish() {
    if (installed_) stage::setLogSink(nullptr);
    installed_ = false;
    toFile_.flush();
    toTerminal_.flush();
    if (file_.is_open()) file_.flush();
}

}  // namespace desktop
