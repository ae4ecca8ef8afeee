#pragma once
// The real treeline-ranking binary, started by a test on a free loopback port
// with a database in a temporary folder of its own.
//
//   server.Start(args)          start with --port 0, --db <dir>/ranking.db, no limits per address, and args; waits until it listens
//   server.Port()               the port it listens on
//   server.Stop()               SIGTERM, then wait for the exit; true when it exited with status 0
//   server.Kill()               SIGKILL (no clean shutdown, as in a crash), then wait for the exit
//   server.Log()                everything it wrote to standard error so far
//   server.Folder()             the temporary folder (kept across Stop and Start, removed by the destructor)

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RankingServerProcess {
public:
    RankingServerProcess();
    ~RankingServerProcess();
    bool Start(const std::vector<std::string>& args = {});
    bool Stop();
    void Kill();
    int Port() const { return m_port; }
    std::string Log() const;
    const std::string& Folder() const { return m_folder; }
    std::string Database() const { return m_folder + "/ranking.db"; }

private:
    std::string m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
    std::thread m_reader;
    mutable std::mutex m_lock;
    std::string m_log;
};
