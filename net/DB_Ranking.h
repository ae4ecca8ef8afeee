#pragma once
// The last downloaded top-100 list of each ranking (Kind 0 to 3), in memory only.
// One instance per process, created on first use; main thread only. Operations
// given a Kind outside 0 to 3 change nothing and fail.
//
//   getInstance()                                 the top-100 cache
//   SetRanking(index, rank, score, name, kind[, verified])   store entry 0..99 (verified: the result carries
//   the service's verified mark), mark it valid, raise the count; false
//   outside 0..99 GetRanking(index, entry, kind)                copy entry 0..99 of a loaded list; false
//   otherwise GetRankingNr(kind)                            number of positions used FreeRanking(kind) every
//   entry invalid, count 0, not loaded, own index -1 (stale flag kept) SetLoadRanking(on, kind) /
//   IsLoadRanking(kind)            the list is present SetNeedLoadRanking(on, kind) /
//   GetNeedLoadRanking(kind)   the list is known to be stale SetMyIndex(index, kind) / GetMyIndex(out, kind)
//   the player's row; get fails unless 0..99 and loaded

#include <array>
#include <cstdint>
#include <string>

#include "DataRankingManager.h"

class DB_Ranking {
public:
    struct _tDB_Ranking {
        bool valid = false;
        int64_t rank = 0;
        int64_t score = 0;
        std::string name;
        bool verified = false;  // the service replayed this result's game and reached its score
    };

    static constexpr int kEntries = 100;

    static DB_Ranking* getInstance();
    virtual ~DB_Ranking() = default;

    bool SetRanking(int index, long rank, long score, const std::string& name, DataRankingManager::Kind kind,
                    bool verified = false);
    bool GetRanking(int index, _tDB_Ranking& entry, DataRankingManager::Kind kind) const;
    long GetRankingNr(DataRankingManager::Kind kind) const;
    void FreeRanking(DataRankingManager::Kind kind);
    void SetLoadRanking(bool loaded, DataRankingManager::Kind kind);
    bool IsLoadRanking(DataRankingManager::Kind kind) const;
    void SetNeedLoadRanking(bool needLoad, DataRankingManager::Kind kind);
    bool GetNeedLoadRanking(DataRankingManager::Kind kind) const;
    void SetMyIndex(int index, DataRankingManager::Kind kind);
    bool GetMyIndex(int& index, DataRankingManager::Kind kind) const;

protected:
    DB_Ranking() = default;
    DB_Ranking(const DB_Ranking&) = delete;
    DB_Ranking& operator=(const DB_Ranking&) = delete;

    // The index of a Kind 0 to 3, or -1.
    static int Slot(DataRankingManager::Kind kind);

    std::array<bool, 4> m_loaded{};
    std::array<bool, 4> m_needLoad{};
    std::array<int32_t, 4> m_myIndex{-1, -1, -1, -1};
    std::array<int64_t, 4> m_count{};
    std::array<std::array<_tDB_Ranking, kEntries>, 4> m_entries{};
};
