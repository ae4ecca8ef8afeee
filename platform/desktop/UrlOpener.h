#pragma once
// UrlOpener: opens a web address in the user's browser by starting the desktop's
// opener program directly (posix_spawnp, no shell), the address being its one
// argument, so nothing in the address is ever interpreted as a command. Only
// http and https addresses with a host and without spaces or control characters
// are opened.
//
//   UrlOpener(program)       program looked up on PATH (default "xdg-open"); a path with '/' is used as is
//   IsOpenable(url)          true for an address that would be opened
//   Open(url)                start the program for url; false when refused or the start failed
//   Reap(wait)               collect finished children (wait: block until all have ended); returns those still running
//
// Children that have not ended are collected on later calls; the destructor
// collects without waiting. Main thread only.

#include <string>
#include <sys/types.h>
#include <vector>

class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    static bool IsOpenable(const char* url);
    bool Open(const char* url);
    size_t Reap(bool wait);

private:
    std::string m_program;
    std::vector<pid_t> m_children;
};
