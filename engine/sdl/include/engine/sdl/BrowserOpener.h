#pragma once
// The desktop's Browser: opens web pages by starting a program (xdg-open) directly,
// never through a shell: the URL is handed over as one argument, untouched.
// Only URLs that pass Browser::isOpenableUrl are opened.
//
//   BrowserOpener(program)     program looked up on PATH (a path with '/' is used as is); "" = "xdg-open"
//   isOpenableUrl(url)         Browser's check (pure)
//   open(url)                  start the program with the URL; false when refused or it cannot start
//   reap()                     collect programs that have ended (non-blocking); call now and then;
//                              one that failed (exit status not 0, or killed) is logged and its URL
//                              goes to onFailed
//   running()                  started programs not yet collected
//
// The destructor collects without waiting. Main thread only.

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/services/Browser.h"

namespace engine::sdl {

class BrowserOpener : public Browser {
public:
    explicit BrowserOpener(std::string program = "");
    ~BrowserOpener() override;
    BrowserOpener(BrowserOpener&&) = default;
    BrowserOpener& operator=(BrowserOpener&&) = default;

    bool open(const std::string& url) override;
    void reap();
    size_t running() const { return m_children.size(); }

private:
    std::string m_program;
    struct _tChild {
        pid_t pid;
        std::string url;
    };
    std::vector<_tChild> m_children;
};

}  // namespace engine::sdl
