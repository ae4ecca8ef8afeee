// The SQLite store's write-ahead log under writes that never pause: the log
// file stays within its limit, and every write is answered and kept.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "RankCounts.h"
#include "SqliteStore.h"
#include "StoreSession.h"

namespace {

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/treeline-sqlite-log-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "";
    }
    ~TempFolder() {
        if (!m_path.empty()) std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

long long FileBytes(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

TEST(SqliteLogTest, TheLogStartsOverWithinItsLimitAndKeepsEveryWrite) {
    // Once a process, before any other use of SQLite.
    static const bool configured = SqliteStore::ConfigureLibrary();
    ASSERT_TRUE(configured);
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/ranking.db";
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, error)) << error;
    std::unique_ptr<StoreSession> session = store.NewSession(error);
    ASSERT_TRUE(session) << error;

    // Every round raises every player's result on a board where higher ranks
    // first, so that each write changes its row, its place in the order and
    // the counts: several times the log's limit in all, queued without pause.
    constexpr int kPlayers = 20000;
    constexpr int kRounds = 6;
    const int board = RankCounts::Board(3, true);
    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_EQ(session->AddPlayer("log-player-" + std::to_string(i), "p", "sealed"), StoreSession::kOk);
    }
    std::mutex lock;
    std::condition_variable answered;
    long long largestLog = 0;
    int left = 0;
    int failed = 0;
    int wrongScore = 0;
    for (int round = 1; round <= kRounds; ++round) {
        {
            std::lock_guard guard(lock);
            left = kPlayers;
        }
        // Players in a scattered order, so that the writes of a batch touch pages all over.
        for (int k = 0; k < kPlayers; ++k) {
            const int64_t player = 1 + (static_cast<int64_t>(k) * 7919) % kPlayers;
            session->Submit(player, board, round * 10,
                            [&, round](StoreSession::Status status, const StoreSession::_tStanding& best) {
                                // On the writer thread, right after the batch's commit.
                                const long long log = FileBytes(path + "-wal");
                                std::lock_guard guard(lock);
                                if (log > largestLog) largestLog = log;
                                if (status != StoreSession::kOk) ++failed;
                                if (status == StoreSession::kOk && best.score != round * 10) ++wrongScore;
                                if (--left == 0) answered.notify_all();
                            });
        }
        std::unique_lock wait(lock);
        answered.wait(wait, [&] { return left == 0; });
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wrongScore, 0);
    // Long enough to have to start over (the log only does from kRestartBytes on), never past the limit.
    EXPECT_GE(largestLog, SqliteStore::kRestartBytes);
    EXPECT_LE(largestLog, SqliteStore::kLogLimitBytes);
    // Everyone holds the last round's result, all tied at rank 1.
    StoreSession::_tStanding best;
    ASSERT_EQ(session->Own(kPlayers / 2, board, best), StoreSession::kOk);
    EXPECT_EQ(best.score, kRounds * 10);
    EXPECT_EQ(best.rank, 1);
}

}  // namespace
