/*
 * Formats printf-style messages and hands each line to the installed sink or, without one, to
 * stderr. The level filters stderr only; a sink gets messages of every level. Both settings live
 * in function-local statics, so they are ready whenever the first call comes.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {
LogSink& sink() {
    static LogSink s_sink;
    return s_sink;
}

LogLevel& level() {
    static LogLevel s_level = LogLevel::Warning;
    return s_level;
}

void emit(LogLevel at, const char* format, va_list args) {
    if (!sink() && at > level()) return;  // not formatted at all when nobody would see it
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One more for the closing zero, which the line leaves out.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void setLogLevel(LogLevel l) { level() = l; }

LogLevel logLevel() { return level(); }

// The match is exact and case-sensitive; out is left alone when nothing matches.
bool parseLogLevel(const std::string& text, LogLevel& out) {
    static const struct {
        const char* name;
        LogLevel level;
    } kNames[] = {{"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info},
                  {"debug", LogLevel::Debug}};
    for (const auto& n : kNames) {
        if (text == n.name) {
            out = n.level;
            return true;
        }
    }
    return false;
}

#define TREELINE_LOG_AT(name, at)           \
    void name(const char* format, ...) {    \
        va_list args;                       \
        va_start(args, format);             \
        emit(at, format, args);             \
        va_end(args);                       \
    }

TREELINE_LOG_AT(log, LogLevel::Info)
TREELINE_LOG_AT(logDebug, LogLevel::Debug)
TREELINE_LOG_AT(logWarning, LogLevel::Warning)
TREELINE_LOG_AT(logError, LogLevel::Error)

#undef TREELINE_LOG_AT

}  // namespace engine
