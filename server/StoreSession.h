#pragma once
// What one worker thread asks of the ranking store. Each store (SQLite, PostgreSQL)
// has its own session class; a session is not thread-safe: each worker owns one,
// made by RankingStore::NewSession.
//
//   session.FindPlayer(uuid, player)               kOk with id, name, sealed password and hidden mark, or kNotFound
//   session.FindPlayerFor(uuid, board, player)     the same, for a request about board: a store may read the
//                                                  player's result there in the same query, for the Own or
//                                                  Submit of that board that follows (and only that one)
//   session.AddPlayer(uuid, name, sealed)          register the uuid; kExists (nothing changed) when it has an account
//   session.Own(player, board, best)               the stored result and its rank, or kNotFound
//   session.Submit(player, board, score, done)     keep the better of score and the stored result; done(status, best) once
//   session.Top(board, player, list, me)           the first kListSize entries; me := index of the player's entry or -1
//   session.Around(board, player, name, list, me)  up to kListSize entries centred on the player (listed as name), or kNotFound
//   session.Check()                                kOk when the store answers a query now (the health check)
//
// Submit is asynchronous: done is called exactly once, with kOk and the player's
// best after the submission (the kept result and its rank), or kFailed. It is
// called on the calling thread before Submit returns when no write is needed (the
// stored best is at least as good), otherwise on a writer thread of the store
// once the write has committed: an answered submission is durable. done must
// not block for long; it must not call back into the session.
//
// Ranks are world ranks: 1 + the number of players with a strictly better
// result, so equal results share a rank. Lists are ordered best first; among
// equal results whoever reached it first comes first. kFailed means the store
// could not answer (the service answers 503); the session stays usable and
// tries again on its next call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "XmlAnswer.h"

class StoreSession {
public:
    enum Status { kOk, kNotFound, kExists, kFailed };
    static constexpr int kListSize = 100;

    struct _tPlayer {
        int64_t id = 0;
        std::string name;
        std::string sealed;
        bool hidden = false;  // taken out of every list by an operator
    };
    struct _tStanding {
        int64_t rank = 0;
        int64_t score = 0;
    };
    using SubmitDone = std::function<void(Status status, const _tStanding& best)>;

    StoreSession() = default;
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    virtual ~StoreSession() = default;

    virtual Status FindPlayer(const std::string& uuid, _tPlayer& player) = 0;
    virtual Status FindPlayerFor(const std::string& uuid, int board, _tPlayer& player) {
        (void)board;
        return FindPlayer(uuid, player);
    }
    virtual Status AddPlayer(const std::string& uuid, const std::string& name, const std::string& sealed) = 0;
    virtual Status Own(int64_t player, int board, _tStanding& best) = 0;
    virtual void Submit(int64_t player, int board, int score, SubmitDone done) = 0;
    virtual Status Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) = 0;
    virtual Status Around(int board, int64_t player, const std::string& name, std::vector<XmlAnswer::_tEntry>& list,
                          int& me) = 0;
    virtual Status Check() = 0;
};
