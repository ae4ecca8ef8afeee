#include "RankingServiceProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace {
// Generous: the service opens its database and starts its workers first.
const int kStartWaitMs = 30000;
}  // namespace

RankingServiceProcess::RankingServiceProcess(const std::string& binary, std::vector<std::string> extra) {
    std::string pattern = (std::filesystem::temp_directory_path() / "treeline-ranking-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_dir = pattern;
    std::string db = m_dir + "/ranking.db";
    // The suite registers far more accounts from this one address than a player's would.
    std::vector<std::string> args = {binary, "--port", "0", "--threads", "2", "--registrations-per-minute", "0"};
    if (PgTestDatabase::OnPostgres()) {
        std::string error;
        m_pg = std::make_unique<PgTestDatabase>();
        if (!m_pg->Create(error)) return;
        db = m_pg->Url();
        args.insert(args.end(), {"--secret-file", m_dir + "/ranking.db.secret"});
    }
    args.insert(args.end(), {"--db", db});
    for (const std::string& e : extra) {
        if (e == kSeedClockMarker) {
            m_seedClockFile = m_dir + "/seed-clock";
            if (!AdvanceSeedClock(0)) return;
            args.insert(args.end(), {"--seed-clock-file", m_seedClockFile});
        } else {
            args.push_back(e);
        }
    }

    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    m_stdout = fds[0];
    if (rc != 0) {
        m_pid = -1;
        return;
    }

    // The service announces "listening on ADDR:PORT" once it accepts connections.
    std::string text;
    while (text.find('\n') == std::string::npos) {
        pollfd p{m_stdout, POLLIN, 0};
        if (::poll(&p, 1, kStartWaitMs) <= 0) return;
        char buf[256];
        ssize_t n = ::read(m_stdout, buf, sizeof buf);
        if (n <= 0) return;
        text.append(buf, static_cast<size_t>(n));
    }
    const std::string marker = "listening on ";
    size_t at = text.find(marker);
    if (at == std::string::npos) return;
    std::string address = text.substr(at + marker.size());
    address = address.substr(0, address.find_first_of("\r\n"));
    size_t colon = address.rfind(':');
    if (colon == std::string::npos) return;
    m_baseUrl = "http://127.0.0.1:" + address.substr(colon + 1);
}

bool RankingServiceProcess::AdvanceSeedClock(long long ms) {
    if (m_seedClockFile.empty()) return false;
    m_seedClock += ms;
    // Written whole and renamed over: the service never reads half a number.
    const std::string part = m_seedClockFile + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << m_seedClock << "\n";
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(part, m_seedClockFile, error);
    return !error;
}

RankingServiceProcess::~RankingServiceProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_stdout >= 0) ::close(m_stdout);
    if (!m_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}
