/*
 * Runs the service as a child process and follows it through its standard error. Start forks the
 * child and hands the pipe's read end to a thread, which appends to m_log under m_lock and signals
 * m_grown; WaitForLog sleeps on that signal, and Start reads the port from the text. Stop and Kill
 * reap the child and then join the thread, so one object can be started again. Rows and Exec
 * bypass the service and go straight to the database.
 */
#include "RankingServerProcess.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

RankingServerProcess::RankingServerProcess() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/treeline-ranking-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_folder = made ? made : "";
    if (PgTestDatabase::OnPostgres()) {
        m_pg = std::make_unique<PgTestDatabase>();
        // An empty folder is how Start recognises a failed setup; it then reports m_setupError.
        if (!m_pg->Create(m_setupError)) m_folder.clear();
    }
}

RankingServerProcess::RankingServerProcess(const std::string& database, const std::string& secretFile)
    : m_sharedDatabase(database), m_sharedSecret(secretFile) {
    char pattern[] = "/tmp/treeline-ranking-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_folder = made ? made : "";
}

std::string RankingServerProcess::Database() const {
    if (!m_sharedDatabase.empty()) return m_sharedDatabase;
    return m_pg ? m_pg->Url() : m_folder + "/ranking.db";
}

std::string RankingServerProcess::SecretFile() const {
    if (!m_sharedSecret.empty()) return m_sharedSecret;
    // Both branches name ranking.db.secret in the folder; a PostgreSQL URL cannot serve as the
    // stem of a file name.
    return m_pg ? m_folder + "/ranking.db.secret" : Database() + ".secret";
}

RankingServerProcess::~RankingServerProcess() {
    // The child must be gone before its files are removed, and destroying a thread that is still
    // joinable would end the test program.
    Stop();
    std::error_code ec;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
}

bool RankingServerProcess::Start(const std::vector<std::string>& args) {
    if (m_pid > 0 || m_folder.empty()) {
        std::lock_guard lock(m_lock);
        m_log = "cannot start: " + (m_setupError.empty() ? std::string("no temporary folder") : m_setupError);
        return false;
    }
    int pipeFds[2];
    // The flag closes both ends at exec, while the copy dup2 puts on standard error stays open. A
    // service started later therefore cannot inherit this write end and hold the pipe open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    // Tests stand for many players at once from this one address, far more than
    // its limits let one host have; a test of the limits gives its own.
    std::vector<std::string> argv = {TREELINE_RANKING_BINARY, "--port", "0", "--db", Database(), "--threads", "2",
                                     "--registrations-per-minute", "0", "--connections-per-address", "100000"};
    if (m_pg) argv.insert(argv.end(), {"--secret-file", m_folder + "/ranking.db.secret"});
    if (!m_sharedSecret.empty()) argv.insert(argv.end(), {"--secret-file", m_sharedSecret});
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
        // Reached only when execv fails. _exit skips the exit handlers and buffers copied from the
        // test; the pipe closes, the log ends and Start returns false.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end and joining the reader
    // would hang.
    close(pipeFds[1]);
    m_pid = pid;
    m_terminated = false;
    {
        // Cleared before the reader starts, so a restart cannot match the previous run's port line
        // or see its ended log.
        std::lock_guard lock(m_lock);
        m_log.clear();
        m_logEnded = false;
    }
    int readFd = pipeFds[0];
    m_reader = std::thread([this, readFd] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(readFd, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(m_lock);
            m_log.append(buffer, static_cast<size_t>(n));
            m_grown.notify_all();
        }
        close(readFd);
        std::lock_guard lock(m_lock);
        m_logEnded = true;
        m_grown.notify_all();
    });
    // Wait for "listening on 127.0.0.1:PORT" (or an early exit, which ends the log).
    static const char* const kListening = "listening on [^ ]*:([0-9]+)";
    std::smatch match;
    const std::string log = WaitForLog(kListening) ? Log() : std::string();
    if (std::regex_search(log, match, std::regex(kListening))) {
        m_port = std::atoi(match[1].str().c_str());
        return true;
    }
    // After a timeout the child still runs, and after an early exit it is unreaped; either way
    // this resets m_pid for another Start.
    Stop();
    return false;
}

bool RankingServerProcess::WaitForLog(const std::string& pattern) const {
    const std::regex wanted(pattern);
    std::unique_lock lock(m_lock);
    // The whole log is searched at each wake, so text split between two reads, or written before
    // the call, still matches. The end of the log also stops the wait, hence the second search.
    return m_grown.wait_for(lock, std::chrono::minutes(2),
                            [&] { return std::regex_search(m_log, wanted) || m_logEnded; }) &&
           std::regex_search(m_log, wanted);
}

void RankingServerProcess::Terminate() {
    if (m_pid <= 0 || m_terminated) return;
    kill(m_pid, SIGTERM);
    m_terminated = true;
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
    Terminate();
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // The reader finishes once the pipe closes, so after the join Log holds the last output too.
    if (m_reader.joinable()) m_reader.join();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string RankingServerProcess::Log() const {
    std::lock_guard lock(m_lock);
    return m_log;
}

std::string RankingServerProcess::Rows(const std::string& sql) const {
    if (m_pg) return m_pg->Rows(sql);
    // A shared URL comes without a PgTestDatabase to run the query.
    if (OnPostgres()) return "(cannot read: a shared database)";
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it needs closing.
        sqlite3_close(db);
        return "(cannot read: no database)";
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        rows = std::string("(cannot read: ") + sqlite3_errmsg(db) + ")";
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                // A space follows each value and a newline each row: a count of 8 reads "8 \n",
                // NULL is empty text, and no rows give "".
                rows += std::string(text ? reinterpret_cast<const char*>(text) : "") + " ";
            }
            rows += "\n";
        }
    }
    // The statement goes first, since sqlite3_close refuses while one is open; finalizing null
    // does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

bool RankingServerProcess::Exec(const std::string& sql) const {
    if (m_pg) return m_pg->Exec(sql);
    if (OnPostgres()) return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(Database().c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
