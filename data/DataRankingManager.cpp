#include "DataRankingManager.h"

#include <cstdio>

#include "DataFileLocation.h"
#include "DataPlayerManager.h"
#include "SaveRecordRules.h"
#include "SubmitKey.h"

const DataRankingManager::_tRankingInfo DataRankingManager::m_info[kRankingCount] = {
    {0, 1, 0},
    {0, 1, 0},
    {0, 1, 0},
    {0, 1, 0},
};

namespace {
std::string FileName(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "RankingData_%d", kind);
    return name;
}
}  // namespace

DataRankingManager::DataRankingManager() {
    Reload();
}

void DataRankingManager::Reload() {
    for (int k = 0; k < kRankingCount; ++k) {
        m_data[k] = DataRanking();
        DataFileLocation::LoadRecord(FileName(k), m_data[k],
                                     [](const DataRanking& r) { return SaveRecordRules::IsSound(r); });
    }
}

DataRanking& DataRankingManager::getData(Kind kind) {
    if (!IsRanking(kind)) {
        // Resetting on each such call drops whatever an earlier caller wrote here; references
        // handed out earlier see the reset too, as they share this object.
        m_scratch = DataRanking();
        return m_scratch;
    }
    return m_data[kind];
}

bool DataRankingManager::Save(Kind kind) {
    return save(kind);
}

bool DataRankingManager::save(Kind kind) {
    if (!IsRanking(kind)) return false;
    return DataFileLocation::SaveRecord(m_data[kind], FileName(kind));
}

bool DataRankingManager::GetRankingSort(Kind) const {
    return true;
}

bool DataRankingManager::GetSubmitScore(Kind kind, long& score, std::string& key) {
    if (!IsRanking(kind)) return false;
    DataPlayer& player = DataPlayerManager::getInstance()->getData(kind);
    // An empty list gives score 0 and an empty key, yet the call still returns true, so true alone
    // does not mean that a result exists.
    score = player.m_score.empty() ? 0 : player.m_score[0];
    key = player.m_submitKey.empty() ? std::string() : player.m_submitKey[0];
    return true;
}

const DataRankingManager::_tRankingInfo& DataRankingManager::GetRankingInfo(Kind kind) const {
    // Keeps the index inside the table: kind 4, like a negative kind, reads m_info[3].
    return m_info[IsRanking(kind) ? kind : kRankingCount - 1];
}

bool DataRankingManager::CreateSubmitKey(Kind kind, int result, std::string& key, std::string uuid,
                                         std::string password) {
    if (!IsRanking(kind)) return false;
    return SubmitKey::Make(GetRankingInfo(kind).format, result, uuid, password, key);
}
