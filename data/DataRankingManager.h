#pragma once
// The state of the four online rankings (files "RankingData_0" to "RankingData_3"),
// loaded on first use, and the ranking rules: result formats, sort order, the
// result to submit and its submit key.
//
//   getData(kind)                        the record of Kind 0-3 (other Kinds: a scratch record, never saved)
//   Save(kind)                           write the Kind's file; false for Kind 4 or a failed write
//   GetRankingSort(kind)                 true: higher results rank first
//   GetSubmitScore(kind, score, key)     best local result and its key; false (outputs untouched) for Kind 4
//   GetRankingInfo(kind)                 the m_info entry (Kinds above 3 use entry 3)
//   CreateSubmitKey(kind, result, key)   key from the account in DB_Login
//   CreateSubmitKey(kind, result, key, uuid, password)
//                                        key from the given account; false for Kind 4 (any Kind outside 0-3)
//   Reload()                             defaults again, then load every file (the constructor does this)

#include <cstdint>
#include <string>

#include "DataRanking.h"
#include "Singleton.h"

class DataRankingManager : public Singleton<DataRankingManager> {
public:
    enum Kind {
        KIND_NORMAL = 0,
        KIND_HARD = 1,
        KIND_DANGER = 2,
        KIND_LV99 = 3,
        KIND_CHALLENGE = 4,  // no online ranking
    };
    static constexpr int kRankingCount = 4;

    struct _tRankingInfo {
        int32_t
            format;  // 0 whole number, 1 thousandths shown with three decimals, 2 thousandths as whole units
        int32_t param1;  // not read
        int32_t param2;  // not read
    };
    static const _tRankingInfo m_info[kRankingCount];

    DataRankingManager();

    DataRanking& getData(Kind kind);
    bool Save(Kind kind);
    bool GetRankingSort(Kind kind) const;
    bool GetSubmitScore(Kind kind, long& score, std::string& key);
    const _tRankingInfo& GetRankingInfo(Kind kind) const;
    bool CreateSubmitKey(Kind kind, int result, std::string& key);
    bool CreateSubmitKey(Kind kind, int result, std::string& key, std::string uuid, std::string password);
    void Reload();

private:
    bool save(Kind kind);
    static bool IsRanking(Kind kind) { return kind >= KIND_NORMAL && kind < kRankingCount; }

    DataRanking m_data[kRankingCount];
    DataRanking m_scratch;  // answers getData for Kinds without a ranking
};
