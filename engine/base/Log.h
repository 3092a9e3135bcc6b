#pragma once
// The engine's log sink. Hosts replace it (the Android log, a file, a test capture); the
// default writes to stderr.

#include <functional>
#include <string>

namespace stage {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& message)>;

// Installs `sink`; an empty function restores the stderr default.
void setLogSink(LogSink sink);
void log(LogLevel level, const std::string& tag, const std::string& message);
// printf-style; the formatted line is cut at 16383 characters.
void logf(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace stage
