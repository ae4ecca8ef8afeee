#pragma once
// Clients that keep submitting ever better results for their own players to one
// or more service instances, and remember what was answered, so that a test can
// break something under load and then check that nothing answered was lost.
//
//   SubmitLoad(players, passwords, ports)   one thread per kPlayersPerClient players; client i uses ports[i % n]
//   load.Start()                             begin; each client submits rounds 1, 2, ... (mode 3, higher first)
//   load.WaitForAnswers(n, limit)            until n submissions were answered with 200 (false after limit)
//   load.Stop()                              stop and join the clients (also on destruction)
//   load.Answered(p)                         the best result answered with 200 for player p (-1: none)
//   load.Statuses()                          how many answers of each status (0: no answer: refused or cut connection)
//   load.Bodies(status)                      the distinct bodies answered with that status
//
// A submission that is not answered with 200 is sent again after 5 ms, so the
// rounds go on once the service is back. Bounded: a client stops after kRounds
// rounds (the highest result of mode 3), kMaxAttempts submissions, or at Stop.

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class SubmitLoad {
public:
    static constexpr int kRounds = 100;
    static constexpr int kPlayersPerClient = 4;
    static constexpr long kMaxAttempts = 20000;

    SubmitLoad(std::vector<std::string> players, std::vector<std::string> passwords, std::vector<int> ports);
    ~SubmitLoad() { Stop(); }

    void Start();
    bool WaitForAnswers(long answered, int limitSeconds);
    void Stop();
    long Answered(size_t player) const;
    std::map<int, long> Statuses() const;
    std::set<std::string> Bodies(int status) const;

private:
    void Client(size_t first, int port);

    std::vector<std::string> m_players, m_passwords;
    std::vector<int> m_ports;
    std::vector<std::atomic<long>> m_answered;
    std::atomic<long> m_answers{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::map<int, long> m_statuses;
    std::map<int, std::set<std::string>> m_bodies;
    std::vector<std::thread> m_threads;
};
