#include "DataPlayerManager.h"

#include <cstdio>

#include "DataFileLocation.h"

namespace {
std::string FileName(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "PlayLayer_%d", kind);
    return name;
}

bool IsRecord(int kind) {
    return kind >= 0 && kind < DataPlayerManager::kRecordCount;
}
}  // namespace

DataPlayerManager::DataPlayerManager() {
    Reload();
}

void DataPlayerManager::Reload() {
    for (int k = 0; k < kRecordCount; ++k) {
        DataPlayer& record = m_data[k];
        record = DataPlayer();
        DataFileLocation::LoadRecord(FileName(k), record);
        if (record.m_score.size() < static_cast<size_t>(kListLength)) record.m_score.resize(kListLength, 0);
        if (record.m_submitKey.size() < static_cast<size_t>(kListLength))
            record.m_submitKey.resize(kListLength);
    }
}

DataPlayer& DataPlayerManager::getData(DataKind kind) {
    return m_data[IsRecord(kind) ? kind : DATA_KIND_NORMAL];
}

DataPlayer& DataPlayerManager::getData(DataRankingManager::Kind kind) {
    return getData(getPlayerKindFromRankingKind(kind));
}

void DataPlayerManager::Save(DataKind kind) {
    save(kind);
}

void DataPlayerManager::Save(DataRankingManager::Kind kind) {
    save(getPlayerKindFromRankingKind(kind));
}

bool DataPlayerManager::save(DataKind kind) {
    if (!IsRecord(kind)) return false;
    return DataFileLocation::SaveRecord(m_data[kind], FileName(kind));
}

DataPlayerManager::DataKind DataPlayerManager::getPlayerKindFromRankingKind(DataRankingManager::Kind kind) {
    if (kind >= DataRankingManager::KIND_NORMAL && kind < DataRankingManager::kRankingCount) {
        return static_cast<DataKind>(static_cast<int>(kind));
    }
    return DATA_KIND_NONE;
}

DataRankingManager::Kind DataPlayerManager::getRankingKindFromPlayerKind(DataKind kind) {
    if (kind >= DATA_KIND_NORMAL && kind < DataRankingManager::kRankingCount) {
        return static_cast<DataRankingManager::Kind>(static_cast<int>(kind));
    }
    return DataRankingManager::KIND_CHALLENGE;
}
