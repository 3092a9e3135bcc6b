/*
 * Passes messages to a single process-wide sink, or to stderr while none is installed. logf
 * formats its text first and then goes through log, so both take the same route.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace stage {

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

// A local static is built on first use, so logging works even during static initialisation
// elsewhere.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void setLogSink(LogSink sink) { currentSink() = std::move(sink); }

void log(LogLevel level, const std::string& tag, const std::string& message) {
    if (currentSink()) {
        currentSink()(level, tag, message);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), message.c_str());
}

void logf(LogLevel level, const char* tag, const char* format, ...) {
    char line[16384];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log(level, tag, line);
}

}  // namespace stage
