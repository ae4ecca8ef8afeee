/*
 * Keeps a table of 100 rows for each of four rankings, with a count, a loaded flag, a stale flag
 * and the player's row index beside it. Writing rows does not raise the loaded flag, and rows and
 * the player's index cannot be read until SetLoadRanking does.
 */
#include "DB_Ranking.h"

DB_Ranking* DB_Ranking::getInstance() {
    static DB_Ranking s_instance;
    return &s_instance;
}

int DB_Ranking::Slot(DataRankingManager::Kind kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < 4 ? k : -1;
}

bool DB_Ranking::SetRanking(int index, long rank, long score, const std::string& name,
                            DataRankingManager::Kind kind, bool verified) {
    const int k = Slot(kind);
    if (k < 0 || index < 0 || index >= kEntries) return false;
    _tDB_Ranking& entry = m_entries[k][index];
    entry.valid = true;
    entry.rank = rank;
    entry.score = score;
    entry.name = name;
    entry.verified = verified;
    // The count is the highest index written plus one, not a tally: writing only index 4 into an
    // empty table gives 5. It never shrinks here, so a shorter list needs FreeRanking first.
    if (m_count[k] < index + 1) m_count[k] = index + 1;
    return true;
}

bool DB_Ranking::GetRanking(int index, _tDB_Ranking& entry, DataRankingManager::Kind kind) const {
    const int k = Slot(kind);
    // Success does not mean the row was filled: one never written is copied out with valid false.
    if (k < 0 || index < 0 || index >= kEntries || !m_loaded[k]) return false;
    entry = m_entries[k][index];
    return true;
}

long DB_Ranking::GetRankingNr(DataRankingManager::Kind kind) const {
    const int k = Slot(kind);
    return k < 0 ? 0 : static_cast<long>(m_count[k]);
}

void DB_Ranking::FreeRanking(DataRankingManager::Kind kind) {
    const int k = Slot(kind);
    if (k < 0) return;
    for (_tDB_Ranking& entry : m_entries[k]) entry = _tDB_Ranking{};
    m_count[k] = 0;
    m_loaded[k] = false;
    m_myIndex[k] = -1;
}

void DB_Ranking::SetLoadRanking(bool loaded, DataRankingManager::Kind kind) {
    const int k = Slot(kind);
    if (k >= 0) m_loaded[k] = loaded;
}

bool DB_Ranking::IsLoadRanking(DataRankingManager::Kind kind) const {
    const int k = Slot(kind);
    return k >= 0 && m_loaded[k];
}

void DB_Ranking::SetNeedLoadRanking(bool needLoad, DataRankingManager::Kind kind) {
    const int k = Slot(kind);
    if (k >= 0) m_needLoad[k] = needLoad;
}

bool DB_Ranking::GetNeedLoadRanking(DataRankingManager::Kind kind) const {
    const int k = Slot(kind);
    return k >= 0 && m_needLoad[k];
}

void DB_Ranking::SetMyIndex(int index, DataRankingManager::Kind kind) {
    const int k = Slot(kind);
    // Stored without a range check; GetMyIndex tests the range, so -1 can stand for no row.
    if (k >= 0) m_myIndex[k] = index;
}

bool DB_Ranking::GetMyIndex(int& index, DataRankingManager::Kind kind) const {
    const int k = Slot(kind);
    if (k < 0 || !m_loaded[k] || m_myIndex[k] < 0 || m_myIndex[k] >= kEntries) return false;
    index = m_myIndex[k];
    return true;
}
