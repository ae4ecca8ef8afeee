#pragma once
// How many players hold each result on each board, so that a world rank costs a
// sum over at most 101 counters instead of counting rows. A board is one ranking
// in one sort direction: a mode (0..3) and whether higher results rank first.
//
//   RankCounts::Board(mode, higherFirst)     board index 0..kBoards-1
//   RankCounts::HigherFirst(board)           the board's sort direction
//   RankCounts::Better(board, a, b)          whether result a ranks before result b
//   RankCounts::MaxScore(mode)               the best result a mode can produce (50, or 100 in mode 3)
//   RankCounts::Order(board, score)          the stored sort key: ascending order is best first
//   RankCounts::ScoreOfOrder(board, order)   the result a sort key stands for
//   counts.Add(board, score, delta)          change the number of players holding score
//   counts.Rank(board, score)                1 + number of players with a strictly better result
//   counts.Players(board, score)             number of players holding score
//
// Thread safety: every operation may run on any thread at once.

#include <cstdint>
#include <shared_mutex>

class RankCounts {
public:
    static constexpr int kModes = 4;
    static constexpr int kBoards = kModes * 2;
    static constexpr int kMaxScore = 100;

    static int Board(int mode, bool higherFirst) { return mode * 2 + (higherFirst ? 1 : 0); }
    static bool HigherFirst(int board) { return (board & 1) != 0; }
    static bool Better(int board, int64_t a, int64_t b) { return HigherFirst(board) ? a > b : a < b; }
    static int MaxScore(int mode) { return mode == 3 ? 100 : 50; }
    static int64_t Order(int board, int64_t score) { return HigherFirst(board) ? -score : score; }
    static int64_t ScoreOfOrder(int board, int64_t order) { return HigherFirst(board) ? -order : order; }

    void Add(int board, int score, int64_t delta);
    int64_t Rank(int board, int score) const;
    int64_t Players(int board, int score) const;

private:
    mutable std::shared_mutex m_lock;
    int64_t m_players[kBoards][kMaxScore + 1] = {};
};
