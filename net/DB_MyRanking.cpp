/*
 * Looks up the player's own score by resolving the player's row index first and then reading that
 * row from the inherited store.
 */
#include "DB_MyRanking.h"

DB_MyRanking* DB_MyRanking::getInstance() {
    static DB_MyRanking s_instance;
    return &s_instance;
}

bool DB_MyRanking::GetMyScore(long& score, DataRankingManager::Kind kind) const {
    int index = 0;
    // Success also proves that Slot(kind) is not -1 and the index is within the row array.
    if (!GetMyIndex(index, kind)) return false;
    const _tDB_Ranking& entry = m_entries[Slot(kind)][index];
    if (!entry.valid) return false;
    score = static_cast<long>(entry.score);
    return true;
}
