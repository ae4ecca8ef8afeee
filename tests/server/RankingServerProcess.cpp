#include "RankingServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

RankingServerProcess::RankingServerProcess() {
    char pattern[] = "/tmp/treeline-ranking-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_folder = made ? made : "";
}

RankingServerProcess::~RankingServerProcess() {
    Stop();
    std::error_code ec;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
}

bool RankingServerProcess::Start(const std::vector<std::string>& args) {
    if (m_pid > 0 || m_folder.empty()) return false;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    // Tests stand for many players at once from this one address, far more than
    // its limits let one host have; a test of the limits gives its own.
    std::vector<std::string> argv = {TREELINE_RANKING_BINARY, "--port", "0", "--db", Database(), "--threads", "2",
                                     "--registrations-per-minute", "0", "--connections-per-address", "100000"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(pipeFds[1]);
    m_pid = pid;
    {
        std::lock_guard lock(m_lock);
        m_log.clear();
    }
    int readFd = pipeFds[0];
    m_reader = std::thread([this, readFd] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(readFd, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(m_lock);
            m_log.append(buffer, static_cast<size_t>(n));
        }
        close(readFd);
    });
    // Wait for "listening on 127.0.0.1:PORT" (or an early exit).
    static const std::regex kListening("listening on [^ ]*:([0-9]+)");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        std::string log = Log();
        if (std::regex_search(log, match, kListening)) {
            m_port = std::atoi(match[1].str().c_str());
            return true;
        }
        int status;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_reader.join();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return false;
}

void RankingServerProcess::Kill() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    if (m_reader.joinable()) m_reader.join();
}

bool RankingServerProcess::Stop() {
    if (m_pid <= 0) return false;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    if (m_reader.joinable()) m_reader.join();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string RankingServerProcess::Log() const {
    std::lock_guard lock(m_lock);
    return m_log;
}
