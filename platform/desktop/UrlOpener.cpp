/*
 * Checks an address, starts the opener program with it and remembers the child's process id. Each
 * Open first collects the children that have ended, so finished ones do not pile up as zombies
 * between calls.
 */
#include "UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/Log.h"

extern char** environ;

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

UrlOpener::UrlOpener(std::string program) : m_program(std::move(program)) {}

UrlOpener::~UrlOpener() {
    Reap(false);
}

bool UrlOpener::IsOpenable(const char* url) {
    if (url == nullptr) return false;
    const std::string_view text(url);
    size_t rest = 0;
    if (startsWithNoCase(text, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(text, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (unsigned char c : text) {
        // Unsigned, so bytes from 0x80 up, as in UTF-8 text, pass.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    // A host must follow the scheme.
    return rest < text.size() && text[rest] != '/' && text[rest] != '?' && text[rest] != '#';
}

bool UrlOpener::Open(const char* url) {
    Reap(false);
    if (!IsOpenable(url)) return false;
    // Copies, because argv needs writable strings.
    std::string program = m_program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns its error number and does not report through errno. Success means only
    // that the program started, not that a page opened.
    if (rc != 0) {
        engine::log("UrlOpen : cannot start %s : %s", program.c_str(), std::strerror(rc));
        return false;
    }
    m_children.push_back(child);
    return true;
}

size_t UrlOpener::Reap(bool wait) {
    std::vector<pid_t> running;
    for (pid_t child : m_children) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(child, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        // Zero means still running and comes only with WNOHANG; a collected child or one waitpid
        // fails on is dropped.
        if (done == 0) running.push_back(child);
    }
    m_children = std::move(running);
    return m_children.size();
}
