#pragma once
// ProgramRun: one of our programs run through the shell as a player starts it, for
// the tests of whole runs: its exit status and what it printed.
//
//   RunCommand(command[, linePrefix])   run a shell command line (the caller redirects stderr as the
//                                       test needs) and wait for it to end

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
    std::string output;    // everything the command wrote to the pipe
    std::string lastLine;  // the last line that starts with linePrefix (any line for ""), without its newline
    int status = -1;       // the exit status; -1 when it could not run or did not exit
};

inline ProgramRun RunCommand(const std::string& command, const std::string& linePrefix = "") {
    ProgramRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
        run.output += line;
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind(linePrefix, 0) == 0) run.lastLine = text;
    }
    const int status = ::pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
