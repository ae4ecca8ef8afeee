/*
 * Runs one thread per group of players, each submitting rising rounds until its limits or Stop end
 * it. Client records statuses and bodies under m_lock, and progress in atomics that WaitForAnswers
 * and Answered read without it. Stop leaves m_stop set, so clients started afterwards would end
 * without submitting.
 */
#include "SubmitLoad.h"

#include <chrono>
#include <cstdlib>

#include "RankingCalls.h"
#include "SubmitKey.h"

SubmitLoad::SubmitLoad(std::vector<std::string> players, std::vector<std::string> passwords, std::vector<int> ports)
    : m_players(std::move(players)), m_passwords(std::move(passwords)), m_ports(std::move(ports)),
      m_answered(m_players.size()) {
    for (auto& a : m_answered) a = -1;
}

void SubmitLoad::Start() {
    size_t client = 0;
    for (size_t first = 0; first < m_players.size(); first += kPlayersPerClient, ++client) {
        // Needs at least one port, or the modulo divides by zero. With 10 players and 2 ports, the
        // clients begin at players 0, 4 and 8 and use ports 0, 1 and 0.
        int port = m_ports[client % m_ports.size()];
        m_threads.emplace_back([this, first, port] { Client(first, port); });
    }
}

void SubmitLoad::Client(size_t first, int port) {
    RankingCalls calls(port, SubmitKey::Offset());
    size_t end = std::min(first + kPlayersPerClient, m_players.size());
    // A round that is not answered is sent again, a moment later.
    long attempts = 0;
    for (int round = 1; round <= kRounds && !m_stop && attempts < kMaxAttempts; ++round) {
        for (size_t p = first; p < end && !m_stop && attempts < kMaxAttempts; ++attempts) {
            HttpProbe::_tReply reply = calls.Submit(m_players[p], m_passwords[p], 3, round);
            {
                std::lock_guard lock(m_lock);
                ++m_statuses[reply.status];
                if (reply.status != 200 && m_bodies[reply.status].size() < 8) m_bodies[reply.status].insert(reply.body);
            }
            // A score above the round also counts. Text that is no number gives 0, which is below
            // the first round, so that submission is repeated.
            if (reply.status == 200 && std::atol(RankingCalls::Child(reply.body, "score").c_str()) >= round) {
                // Stored before the count goes up, so a caller returning from WaitForAnswers finds
                // the counted results in Answered.
                m_answered[p] = round;
                ++m_answers;
                ++p;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
}

bool SubmitLoad::WaitForAnswers(long answered, int limitSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (m_answers < answered) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void SubmitLoad::Stop() {
    m_stop = true;
    for (auto& t : m_threads) {
        if (t.joinable()) t.join();
    }
    m_threads.clear();
}

long SubmitLoad::Answered(size_t player) const { return m_answered[player]; }

std::map<int, long> SubmitLoad::Statuses() const {
    std::lock_guard lock(m_lock);
    return m_statuses;
}

std::set<std::string> SubmitLoad::Bodies(int status) const {
    std::lock_guard lock(m_lock);
    auto it = m_bodies.find(status);
    return it == m_bodies.end() ? std::set<std::string>() : it->second;
}
