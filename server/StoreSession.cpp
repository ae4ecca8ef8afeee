/*
 * Turns the callback form of Submit into a blocking call for callers that need the result at once.
 */
#include "StoreSession.h"

#include <condition_variable>
#include <mutex>

StoreSession::Status StoreSession::Submit(int64_t player, int board, int score, _tStanding& best) {
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    Status status = kFailed;
    Submit(player, board, score, [&](Status s, const _tStanding& kept) {
        std::lock_guard guard(lock);
        status = s;
        best = kept;
        done = true;
        answered.notify_one();
    });
    // Locked only after Submit returns: done may already have run on this thread, and would
    // deadlock on a held lock.
    std::unique_lock guard(lock);
    answered.wait(guard, [&] { return done; });
    return status;
}
