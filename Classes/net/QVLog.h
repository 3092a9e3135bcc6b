#pragma once
// The system's diagnostic log: one printf-style line to the engine's log sink (the
// platform log). Credentials in the line are masked before it leaves the process.

#include <cstddef>

// Longest line written, in bytes; longer output is cut.
constexpr std::size_t kQVLogMaxLine = 16383;

void QVLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
