#pragma once
// The player records of every mode (files "PlayLayer_0" to "PlayLayer_13"),
// loaded on first use; each holds at least 20 results and 20 submit keys.
//
//   getData(dataKind)                      record 0-13 (DATA_KIND_NONE and any other value: record 0)
//   getData(rankingKind)                   record 0-3 for Kind 0-3, record 0 for any other Kind
//   Save(dataKind)                         write record 0-13 to its file; nothing (false) for DATA_KIND_NONE;
//                                          true when the file reached the disk
//   Save(rankingKind)                      write record 0-3 for Kind 0-3; nothing (false) for any other Kind
//   getPlayerKindFromRankingKind(kind)     Kind 0-3 -> same DataKind, any other -> DATA_KIND_NONE
//   getRankingKindFromPlayerKind(kind)     DataKind 0-3 -> same Kind, any other -> KIND_CHALLENGE
//   Reload()                               defaults again, then load every file (the constructor does this)
//   IsDamaged(dataKind)                    a file of the record was there but none could be read
//   SetAsideDamaged()                      each damaged record's files are kept aside as "<name>.bad-<time>"
//                                          (a few copies, for a person to look at; the load has already moved
//                                          the writable one) and the record starts fresh; the number of records

#include "DataPlayer.h"
#include "DataRankingManager.h"
#include "Singleton.h"

class DataPlayerManager : public Singleton<DataPlayerManager> {
public:
    enum DataKind {
        DATA_KIND_NORMAL = 0,
        DATA_KIND_HARD = 1,
        DATA_KIND_DANGER = 2,
        DATA_KIND_LV99 = 3,
        // 4 to 12: records of the save set that no mode plays; loaded and kept.
        DATA_KIND_CHALLENGE = 13,
        DATA_KIND_NONE = 14,
    };
    static constexpr int kRecordCount = 14;
    static constexpr int kListLength = 20;  // results and keys after loading

    DataPlayerManager();

    DataPlayer& getData(DataKind kind);
    DataPlayer& getData(DataRankingManager::Kind kind);
    bool Save(DataKind kind);
    bool Save(DataRankingManager::Kind kind);
    static DataKind getPlayerKindFromRankingKind(DataRankingManager::Kind kind);
    static DataRankingManager::Kind getRankingKindFromPlayerKind(DataKind kind);
    void Reload();
    bool IsDamaged(DataKind kind) const;
    int SetAsideDamaged();

private:
    bool save(DataKind kind);

    void reset(int kind);

    DataPlayer m_data[kRecordCount];
    bool m_damaged[kRecordCount] = {};
};
