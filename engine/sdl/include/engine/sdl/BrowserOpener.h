#pragma once
// Opens web pages in the user's browser by starting a program (xdg-open) directly,
// never through a shell: the URL is handed over as one argument, untouched.
// Only http and https URLs without spaces or control characters are opened.
//
//   BrowserOpener(program)     program looked up on PATH; "" = "xdg-open"
//   isOpenableUrl(url)         the URL passes the checks above (pure)
//   open(url)                  start the program with the URL; false when refused or it cannot start
//   reap()                     collect programs that have ended (non-blocking); call now and then
//   running()                  started programs not yet collected

#include <string>
#include <vector>

#include <sys/types.h>

namespace engine::sdl {

class BrowserOpener {
public:
    explicit BrowserOpener(std::string program = "");
    ~BrowserOpener();
    BrowserOpener(BrowserOpener&&) = default;
    BrowserOpener& operator=(BrowserOpener&&) = default;

    static bool isOpenableUrl(const std::string& url);
    bool open(const std::string& url);
    void reap();
    size_t running() const { return m_children.size(); }

private:
    std::string m_program;
    std::vector<pid_t> m_children;
};

}  // namespace engine::sdl
