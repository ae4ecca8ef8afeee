#pragma once
// The ranking service's six operations and the records that carry their inputs,
// outputs and completion call-backs. The caller owns each record and keeps it
// alive, untouched, until its call-back has run.
//
//   Login(info)         sign in with uuid and password; answers the name held by the service
//   Register(info)      register a name for the uuid; answers the password issued
//   Ranking(info)       download the top-100 list of a ranking
//   MyRanking(info)     download the list around the player
//   SubmitScore(info)   submit a result with its submit key; answers the own rank
//   OnlyRank(info)      ask the player's own rank
//
// Each returns true when the request was queued (its call-back will run later, on
// the main thread), false when it was not (no call-back will run).

#include <cstdint>
#include <functional>
#include <string>

class TrindleNetInterface {
public:
    // Log in: uuid, password in; name out. result: 1 success, 2 failure, 3 refused.
    struct _loginInfo {
        std::string uuid;
        std::string password;
        std::string name;
        bool succeed = false;                // the HTTP exchange completed
        int32_t progress = 0;                // kept by the caller: 0 idle, 1 queued, 2 handled
        int32_t timeout = 10;                // connect and read time-out, seconds
        int32_t result = 0;                  // set by the answer handler
        std::function<void(bool)> callback;  // called once with the outcome
    };

    // Register: uuid, name in; password out. result: 1 success, 2 failure, 3
    // refused because the uuid already has an account (HTTP status 409).
    struct _registerInfo {
        std::string uuid;
        std::string password;
        std::string name;
        bool succeed = false;
        int32_t progress = 0;
        int32_t timeout = 10;
        int32_t result = 0;
        std::function<void(bool)> callback;
    };

    // Top-100 list and list around the player. kind: a ranking, 0 to 3.
    struct _rankingInfo {
        std::string uuid;
        std::string password;
        int64_t kind = 0;
        bool reverse = false;  // higher results rank first
        bool succeed = false;
        int32_t progress = 0;
        int32_t timeout = 10;
        int32_t result = 0;  // 1 success, 2 failure
        std::function<void(bool)> callback;
    };

    // Own rank; the same layout as _rankingInfo.
    struct _onlyRankInfo {
        std::string uuid;
        std::string password;
        int64_t kind = 0;
        bool reverse = false;
        bool succeed = false;
        int32_t progress = 0;
        int32_t timeout = 10;
        int32_t result = 0;
        std::function<void(bool)> callback;
    };

    // Submit a result with its submit key.
    struct _scoreInfo {
        std::string uuid;
        std::string password;
        std::string key;
        int64_t score = 0;
        int64_t kind = 0;
        bool reverse = false;
        bool succeed = false;
        int32_t progress = 0;
        int32_t timeout = 10;
        int32_t result = 0;
        std::function<void(bool)> callback;
    };

    virtual ~TrindleNetInterface() = default;
    virtual bool Login(_loginInfo& info) = 0;
    virtual bool Register(_registerInfo& info) = 0;
    virtual bool Ranking(_rankingInfo& info) = 0;
    virtual bool MyRanking(_rankingInfo& info) = 0;
    virtual bool SubmitScore(_scoreInfo& info) = 0;
    virtual bool OnlyRank(_onlyRankInfo& info) = 0;
};
