#pragma once
// A stand-in browser for tests: a small shell script that appends each call's
// arguments (one per line, then a blank line) to a file. The program under test
// starts it exactly as it would start xdg-open.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/BrowserOpener.h"

namespace fixtures {

class RecordingOpener {
public:
    RecordingOpener() {
        namespace fs = std::filesystem;
        static int s_count = 0;
        m_dir = (fs::temp_directory_path() /
                 ("treeline-opener-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count)))
                    .string();
        fs::create_directories(m_dir);
        m_program = m_dir + "/fake-browser";
        m_log = m_dir + "/calls.txt";
        std::ofstream script(m_program);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_log
               << "'; done\nprintf '\\n' >> '" << m_log << "'\n";
        script.close();
        fs::permissions(m_program, fs::perms::owner_all);
        m_ok = fs::exists(m_program);
    }
    ~RecordingOpener() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool ok() const { return m_ok; }
    const std::string& program() const { return m_program; }
    const std::string& dir() const { return m_dir; }

    // The recorded calls once at least n have finished (or after a long safety limit).
    std::vector<std::vector<std::string>> waitForCalls(engine::sdl::BrowserOpener& opener, size_t n) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::vector<std::string>> calls;
        while (std::chrono::steady_clock::now() < end) {
            opener.reap();
            calls = read();
            if (calls.size() >= n && opener.running() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return calls;
    }

private:
    std::vector<std::vector<std::string>> read() const {
        std::ifstream in(m_log);
        std::vector<std::vector<std::string>> calls;
        std::vector<std::string> args;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) {
                calls.push_back(args);
                args.clear();
            } else {
                args.push_back(line);
            }
        }
        return calls;
    }

    std::string m_dir, m_program, m_log;
    bool m_ok = false;
};

}  // namespace fixtures
