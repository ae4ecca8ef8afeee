#pragma once
// The player as the ranking service knows them: the name, and the own world rank
// and result per ranking (Kind 0 to 3) from the last answer that carried them.
// One instance per process, created on first use; main thread only. The ranks
// live in memory only.
//
//   getInstance()                         the cache; the name is loaded from the Kestrin record on creation
//   LoadPlayerName()                      name := the Kestrin record's name; true
//   SetPlayerName(name)                   set in memory
//   GetPlayerName(out)                    false (out untouched) when the name is empty
//   SavePlayerName()                      copy the name into the Kestrin record and save "Kestrin"
//   SetPlayerRanking(rank, score, kind)   store the own rank of Kind 0 to 3; other Kinds are ignored
//   GetPlayerRanking(rank, score, kind)   false when the Kind holds none (always for Kind 4)
//   ForgetPlayerRankings()                no Kind holds a rank any more (another account took over)

#include <array>
#include <cstdint>
#include <string>

#include "DataRankingManager.h"

class DB_Player {
public:
    static DB_Player* getInstance();

    bool LoadPlayerName();
    void SetPlayerName(const std::string& name);
    bool GetPlayerName(std::string& name) const;
    void SavePlayerName();

    void SetPlayerRanking(long rank, long score, DataRankingManager::Kind kind);
    bool GetPlayerRanking(long& rank, long& score, DataRankingManager::Kind kind) const;
    void ForgetPlayerRankings();

private:
    DB_Player();
    DB_Player(const DB_Player&) = delete;
    DB_Player& operator=(const DB_Player&) = delete;

    std::string m_name;
    std::array<int64_t, 4> m_rank{-1, -1, -1, -1};
    std::array<int64_t, 4> m_score{};
    std::array<bool, 4> m_valid{};
};
