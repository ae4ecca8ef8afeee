#pragma once
// Our ranking service (treeline-ranking) run as a child process for the length of
// a test suite: a temporary database (a SQLite file, or a new PostgreSQL
// database when the run is against PostgreSQL; see PgTestDatabase), a free
// loopback port chosen by the service.
//
//   RankingServiceProcess(binary[, extra])   start it (with the extra arguments) and wait until it accepts
//                                   connections
//   WithSeedClock()                 extra arguments giving the service a clock of seeds the test moves
//                                   (--seed-clock-file in the process's folder)
//   AdvanceSeedClock(ms)            move that clock on by ms (it starts at the real time)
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
    explicit RankingServiceProcess(const std::string& binary, std::vector<std::string> extra = {});
    ~RankingServiceProcess();
    RankingServiceProcess(const RankingServiceProcess&) = delete;
    RankingServiceProcess& operator=(const RankingServiceProcess&) = delete;

    bool IsRunning() const { return !m_baseUrl.empty(); }
    const std::string& BaseUrl() const { return m_baseUrl; }
    static std::vector<std::string> WithSeedClock() { return {kSeedClockMarker}; }
    bool AdvanceSeedClock(long long ms);

private:
    static constexpr const char* kSeedClockMarker = "--seed-clock-file=*";

    long long m_seedClock = 0;
    std::string m_seedClockFile;
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_dir;
    std::string m_baseUrl;
    std::unique_ptr<PgTestDatabase> m_pg;
};
