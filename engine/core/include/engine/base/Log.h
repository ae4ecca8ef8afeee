#pragma once
// The engine's log: one line per message, printf-style formatting, no levels.
//
//   log(fmt, ...)        format and emit one line (a trailing newline is added)
//   setLogSink(fn)       send lines to fn instead of stderr; nullptr restores stderr
//   LogSink              receives one formatted line without its newline

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(LogSink sink);

}  // namespace engine
