/*
 * Starts an external program with a page's URL as a child process and does not wait for it.
 * Finished children are collected by reap(), which runs on each open() and once more in the
 * destructor; a failure therefore comes to light only then.
 */
#include "engine/sdl/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace engine::sdl {

BrowserOpener::BrowserOpener(std::string program) : m_program(program.empty() ? "xdg-open" : std::move(program)) {}

BrowserOpener::~BrowserOpener() { reap(); }

bool BrowserOpener::open(const std::string& url) {
    reap();
    if (!isOpenableUrl(url)) {
        logWarning("browser: refused to open \"%s\"", url.c_str());
        return false;
    }
    std::string program = m_program;
    std::string argument = url;
    // No shell takes part: the URL travels as one argument, whatever characters it holds. The
    // local strings exist because argv needs writable char pointers.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logWarning("browser: cannot start %s: %s", program.c_str(), std::strerror(rc));
        return false;
    }
    m_children.push_back({pid, url});
    return true;
}

void BrowserOpener::reap() {
    for (size_t i = 0; i < m_children.size();) {
        int status = 0;
        pid_t r = 0;
        do {
            r = waitpid(m_children[i].pid, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            ++i;
            continue;
        }
        const std::string url = m_children[i].url;
        // The entry goes before the call-back runs, so a call-back that calls open() finds the
        // list consistent. A waitpid error drops it without a report.
        m_children.erase(m_children.begin() + static_cast<long>(i));
        const bool failed = r > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
        if (failed) {
            logWarning("browser: %s could not open the page (status %d)", m_program.c_str(),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            if (onFailed) {
                auto failure = onFailed;
                failure(url);
            }
        }
    }
}

}  // namespace engine::sdl
