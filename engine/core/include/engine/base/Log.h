#pragma once
// The engine's log: one line per message, printf-style formatting, four levels.
// Only lines at or above the level in force reach stderr (the page's console in
// the browser); the default shows warnings and errors only. A sink set with
// setLogSink receives every line, whatever the level.
//
//   log(fmt, ...)             an information line (Info)
//   logDebug(fmt, ...)        a debugging line: sizes, request bodies, answers as they came (Debug)
//   logWarning(fmt, ...)      something failed and the program goes on without it (Warning)
//   logError(fmt, ...)        the program cannot do what it was asked (Error)
//   setLogLevel(level) / logLevel()   the lowest level that is printed (Warning unless set)
//   parseLogLevel(text, out)  "error", "warning", "info" or "debug"; false for anything else
//   kLogLevelNames            the four names, for messages
//   setLogSink(fn)            send every line to fn instead of stderr; nullptr restores stderr
//   LogSink                   receives one formatted line without its newline

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

using LogSink = std::function<void(const std::string& line)>;

inline constexpr const char* kLogLevelNames = "error, warning, info, debug";

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogLevel(LogLevel level);
LogLevel logLevel();
bool parseLogLevel(const std::string& text, LogLevel& out);
void setLogSink(LogSink sink);

}  // namespace engine
