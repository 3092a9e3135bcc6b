#include "Classes/net/QVLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Classes/net/FLogMask.h"
#include "engine/base/Log.h"

void QVLog(const char* format, ...) {
    if (format == nullptr) return;
    char line[kQVLogMaxLine + 1];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (written < 0) return;

    // Masking can lengthen the line ("***" for a one-letter value), so cut once more.
    std::string masked = FLogMask::mask(line);
    if (masked.size() > kQVLogMaxLine) masked.resize(kQVLogMaxLine);
    stage::log(stage::LogLevel::Debug, "vexo", masked);
}
