#include "DataPlayerManager.h"

#include <cstdio>

#include "DataFileLocation.h"
#include "FileDispatcher.h"
#include "SaveRecordRules.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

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

namespace {

bool FileThere(const std::string& path) {
    engine::FileService* files = engine::services().files;
    return files != nullptr && !path.empty() && files->exists(path);
}

}  // namespace

// Changes memory only: the file and the damage flag are left to the caller.
void DataPlayerManager::reset(int kind) {
    DataPlayer& record = m_data[kind];
    record = DataPlayer();
    record.m_score.resize(kListLength, 0);
    record.m_submitKey.resize(kListLength);
}

void DataPlayerManager::Reload() {
    for (int k = 0; k < kRecordCount; ++k) {
        DataPlayer& record = m_data[k];
        record = DataPlayer();
        const std::string name = FileName(k);
        // Looked at before the load: an unreadable file in the writable folder is set aside by it.
        const bool there = FileThere(DataFileLocation::Writable(name)) || FileThere(DataFileLocation::Legacy(name));
        const bool loaded = DataFileLocation::LoadRecord(
            name, record, [k](const DataPlayer& r) { return SaveRecordRules::IsSound(r, k); });
        // Still damaged when an earlier load already set the file aside and nothing loads now.
        m_damaged[k] = !loaded && (there || m_damaged[k]);
        if (record.m_score.size() < static_cast<size_t>(kListLength)) record.m_score.resize(kListLength, 0);
        if (record.m_submitKey.size() < static_cast<size_t>(kListLength))
            record.m_submitKey.resize(kListLength);
    }
}

bool DataPlayerManager::IsDamaged(DataKind kind) const { return IsRecord(kind) && m_damaged[kind]; }

int DataPlayerManager::SetAsideDamaged() {
    int count = 0;
    for (int k = 0; k < kRecordCount; ++k) {
        if (!m_damaged[k]) continue;
        const std::string name = FileName(k);
        for (const std::string& path : {DataFileLocation::Writable(name), DataFileLocation::Legacy(name)}) {
            // Tested again because the load may already have moved the writable file.
            if (FileThere(path)) DataFileLocation::SetAside(path);
        }
        // The fresh record reaches the disk only with a later Save.
        reset(k);
        m_damaged[k] = false;
        ++count;
    }
    return count;
}

DataPlayer& DataPlayerManager::getData(DataKind kind) {
    // Falls back to record 0 so that a reference can be returned. Save does not share this
    // fallback: changes made through DATA_KIND_NONE land in record 0, but saving DATA_KIND_NONE
    // writes nothing.
    return m_data[IsRecord(kind) ? kind : DATA_KIND_NORMAL];
}

DataPlayer& DataPlayerManager::getData(DataRankingManager::Kind kind) {
    return getData(getPlayerKindFromRankingKind(kind));
}

bool DataPlayerManager::Save(DataKind kind) {
    return save(kind);
}

bool DataPlayerManager::Save(DataRankingManager::Kind kind) {
    return save(getPlayerKindFromRankingKind(kind));
}

bool DataPlayerManager::save(DataKind kind) {
    if (!IsRecord(kind)) return false;
    return DataFileLocation::SaveRecord(m_data[kind], FileName(kind));
}

DataPlayerManager::DataKind DataPlayerManager::getPlayerKindFromRankingKind(DataRankingManager::Kind kind) {
    if (kind >= DataRankingManager::KIND_NORMAL && kind < DataRankingManager::kRankingCount) {
        // The cast relies on both enums giving the shared modes the same numbers, so they must be
        // changed together.
        return static_cast<DataKind>(static_cast<int>(kind));
    }
    return DATA_KIND_NONE;
}

DataRankingManager::Kind DataPlayerManager::getRankingKindFromPlayerKind(DataKind kind) {
    if (kind >= DATA_KIND_NORMAL && kind < DataRankingManager::kRankingCount) {
        return static_cast<DataRankingManager::Kind>(static_cast<int>(kind));
    }
    // Not an inverse for the other kinds: 7 becomes KIND_CHALLENGE, which maps back to
    // DATA_KIND_NONE unless it lies inside the ranking range.
    return DataRankingManager::KIND_CHALLENGE;
}
