#pragma once
// One worker thread's way to the PostgreSQL ranking database (the operations of
// StoreSession): each call borrows a connection of the store's pool for one
// statement; Submit reads the stored best first (or takes it from the request's
// FindPlayerFor) and queues a write with the store's PgWriter only when the new
// result beats it.
//
//   PgSession(store)   nothing is connected until the first call

#include "PgStore.h"
#include "StoreSession.h"

class PgSession : public StoreSession {
public:
    explicit PgSession(PgStore& store) : m_store(store) {}

    Status FindPlayer(const std::string& uuid, _tPlayer& player) override;
    Status FindPlayerFor(const std::string& uuid, int board, _tPlayer& player) override;
    Status AddPlayer(const std::string& uuid, const std::string& name, const std::string& sealed) override;
    Status Own(int64_t player, int board, _tStanding& best) override;
    void Submit(int64_t player, int board, int score, SubmitDone done) override;
    Status Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) override;
    Status Around(int board, int64_t player, const std::string& name, std::vector<XmlAnswer::_tEntry>& list,
                  int& me) override;
    Status Check() override;

private:
    // Runs a statement of PgStore::Statements on a pooled connection; false
    // (with the reason logged) on any failure.
    bool Run(const char* name, const PgParams& params, PgResult& result);

    // What FindPlayerFor read of the player's result, for the one Own or
    // Submit of that player and board that follows; any other call drops it.
    struct _tRead {
        bool valid = false;
        int64_t player = 0;
        int board = 0;
        Status status = kNotFound;
        _tStanding best;
    };
    // The read result for player and board, taken (it serves once); false when there is none.
    bool TakeRead(int64_t player, int board, Status& status, _tStanding& best);

    PgStore& m_store;
    _tRead m_read;
};
