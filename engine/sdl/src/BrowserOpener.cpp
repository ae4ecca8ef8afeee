#include "engine/sdl/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace engine::sdl {

namespace {
constexpr size_t kMaxUrl = 8192;

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

BrowserOpener::BrowserOpener(std::string program) : m_program(program.empty() ? "xdg-open" : std::move(program)) {}

BrowserOpener::~BrowserOpener() { reap(); }

bool BrowserOpener::isOpenableUrl(const std::string& url) {
    if (url.size() > kMaxUrl) return false;
    size_t rest = 0;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() == rest) return false;
    char first = url[rest];
    if (first == '/' || first == '?' || first == '#') return false;  // no host
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool BrowserOpener::open(const std::string& url) {
    reap();
    if (!isOpenableUrl(url)) {
        log("browser: refused to open \"%s\"", url.c_str());
        return false;
    }
    std::string program = m_program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("browser: cannot start %s: %s", program.c_str(), std::strerror(rc));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void BrowserOpener::reap() {
    for (size_t i = 0; i < m_children.size();) {
        int status = 0;
        pid_t r = waitpid(m_children[i], &status, WNOHANG);
        if (r == 0) {
            ++i;
        } else {
            m_children.erase(m_children.begin() + static_cast<long>(i));
        }
    }
}

}  // namespace engine::sdl
