#pragma once
// Our ranking service (treeline-ranking) run as a child process for the length of
// a test suite: a temporary database (a SQLite file, or a new PostgreSQL
// database when the run is against PostgreSQL; see PgTestDatabase), a free
// loopback port chosen by the service.
//
//   RankingServiceProcess(binary[, extraArgs])   start it (extraArgs after the usual options) and wait
//                                  until it accepts connections
//   Dir()                           the suite's temporary folder (the SQLite file's; removed at the end)
//   ~RankingServiceProcess()        stop it (SIGTERM), wait for it, remove the database
//   IsRunning()                     it started and announced its address
//   BaseUrl()                       "http://127.0.0.1:<port>"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "PgTestDatabase.h"

class RankingServiceProcess {
public:
    explicit RankingServiceProcess(const std::string& binary, const std::vector<std::string>& extraArgs = {});
    ~RankingServiceProcess();
    RankingServiceProcess(const RankingServiceProcess&) = delete;
    RankingServiceProcess& operator=(const RankingServiceProcess&) = delete;

    bool IsRunning() const { return !m_baseUrl.empty(); }
    const std::string& BaseUrl() const { return m_baseUrl; }
    const std::string& Dir() const { return m_dir; }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_dir;
    std::string m_baseUrl;
    std::unique_ptr<PgTestDatabase> m_pg;
};
