/*
 * Keeps one counter per board and score under a shared mutex: Add locks it exclusively, while Rank
 * and Players share it, so a rank sums counters of one moment.
 */
#include "RankCounts.h"

#include <mutex>

void RankCounts::Add(int board, int score, int64_t delta) {
    std::unique_lock lock(m_lock);
    m_players[board][score] += delta;
}

int64_t RankCounts::Rank(int board, int score) const {
    std::shared_lock lock(m_lock);
    int64_t better = 0;
    if (HigherFirst(board)) {
        // Ties don't count: score 98 sums 99 and 100.
        for (int v = score + 1; v <= kMaxScore; ++v) better += m_players[board][v];
    } else {
        for (int v = 0; v < score; ++v) better += m_players[board][v];
    }
    return better + 1;
}

int64_t RankCounts::Players(int board, int score) const {
    std::shared_lock lock(m_lock);
    return m_players[board][score];
}
