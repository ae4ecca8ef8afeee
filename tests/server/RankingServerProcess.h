#pragma once
// The real treeline-ranking binary, started by a test on a free loopback port
// with a database of its own: a SQLite file in a temporary folder, or, when the
// run is against PostgreSQL (see PgTestDatabase), a new database on the test
// cluster, with the secret file in the folder.
//
//   RankingServerProcess()                  a database of its own
//   RankingServerProcess(database, secret)  another instance on the given database and secret file (not removed)
//   server.Start(args)          start with --port 0, --db <database>, no limits per address, and args; waits until it listens
//   server.Port()               the port it listens on
//   server.Pid()                its process id (-1 when not running)
//   server.Stop()               SIGTERM (unless Terminate sent it), then wait for the exit; true when it
//                               exited with status 0
//   server.Terminate()          SIGTERM only: the test goes on while the service stops
//   server.Kill()               SIGKILL (no clean shutdown, as in a crash), then wait for the exit
//   server.Log()                everything it wrote to standard error so far
//   server.WaitForLog(pattern)  until the log matches the regular expression pattern; false when the
//                               service's standard error ends first (or, as a stuck run's safety net,
//                               after two minutes)
//   server.Folder()             the temporary folder (kept across Stop and Start, removed by the destructor)
//   server.Database()           what --db names: the SQLite file or the PostgreSQL URL
//   server.OnPostgres()         the database is PostgreSQL
//   server.Rows(sql)            every row of a query on the database, as text ("(cannot read...)" on an error)
//   server.Exec(sql)            run statements on the database beside the service; false on an error

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PgTestDatabase.h"

class RankingServerProcess {
public:
    RankingServerProcess();
    RankingServerProcess(const std::string& database, const std::string& secretFile);
    ~RankingServerProcess();
    bool Start(const std::vector<std::string>& args = {});
    bool Stop();
    void Terminate();
    void Kill();
    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    std::string Log() const;
    bool WaitForLog(const std::string& pattern) const;
    const std::string& Folder() const { return m_folder; }
    std::string Database() const;
    std::string SecretFile() const;
    bool OnPostgres() const { return m_pg != nullptr || RankingStoreIsUrl(m_sharedDatabase); }
    std::string Rows(const std::string& sql) const;
    bool Exec(const std::string& sql) const;

private:
    std::string m_folder;
    static bool RankingStoreIsUrl(const std::string& database) { return database.rfind("postgresql://", 0) == 0; }

    std::unique_ptr<PgTestDatabase> m_pg;
    std::string m_sharedDatabase, m_sharedSecret;
    std::string m_setupError;
    pid_t m_pid = -1;
    bool m_terminated = false;
    int m_port = 0;
    std::thread m_reader;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_grown;  // the log grew, or its pipe ended
    std::string m_log;
    bool m_logEnded = false;
};
