#pragma once
// The ranking database behind the service: an embedded SQLite file (the default,
// for one machine) or a PostgreSQL database shared by any number of service
// instances. Which one is chosen by the --db text.
//
//   RankingStore::IsUrl(where)                    whether where names a PostgreSQL database ("postgresql://" or "postgres://")
//   RankingStore::Open(where, settings, error)    open (and create or upgrade) the store; null with error when it cannot
//   store->NewSession(error)                      a session for one worker thread; null with error when it cannot
//   store->Describe()                             what the log may say about the store (a URL without its password)
//   store->StopWrites()                           answer every queued submission, then refuse new ones (kFailed)
//
// The store lives longer than every session made from it. Both stores keep, in
// the same transaction as every result, the number of players per result and
// ranking, so that a rank is a sum over at most a hundred counters.

#include <memory>
#include <string>

class StoreSession;

class RankingStore {
public:
    struct _tSettings {
        // PostgreSQL: connections each instance keeps for its worker threads'
        // reads and registrations (0: one per worker thread).
        int readConnections = 0;
        // Worker threads that will hold a session (sizes the pool when readConnections is 0).
        int workers = 4;
    };

    RankingStore() = default;
    RankingStore(const RankingStore&) = delete;
    RankingStore& operator=(const RankingStore&) = delete;
    virtual ~RankingStore() = default;

    static bool IsUrl(const std::string& where);
    static std::unique_ptr<RankingStore> Open(const std::string& where, const _tSettings& settings,
                                              std::string& error);
    virtual std::unique_ptr<StoreSession> NewSession(std::string& error) = 0;
    virtual std::string Describe() const = 0;
    // Called once the service takes no more requests, while it can still send
    // the answers of the submissions being written.
    virtual void StopWrites() = 0;
};
