/*
 * Copies a mode's results out of the player record's lists, ranks a new one among them and copies
 * them back. Entry 0 is the best only while the array is in descending order: record() restores
 * that order with its sort, but load() takes it as given.
 */
#include "BestScoreList.h"

#include <algorithm>

#include "engine/base/Log.h"

int comp(const void* a, const void* b) {
    const auto* x = static_cast<const BestScoreList::_tBestScore*>(a);
    const auto* y = static_cast<const BestScoreList::_tBestScore*>(b);
    if (x->m_score > y->m_score) return -1;
    if (x->m_score < y->m_score) return 1;
    return 0;
}

void BestScoreList::load(const std::vector<int>& scores, const std::vector<std::string>& keys) {
    for (int i = 0; i < kCount; ++i) {
        m_entries[i].m_score = i < static_cast<int>(scores.size()) ? scores[i] : 0;
        m_entries[i].m_key = i < static_cast<int>(keys.size()) ? keys[i] : std::string();
    }
}

void BestScoreList::store(std::vector<int>& scores, std::vector<std::string>& keys) const {
    // The lists are only ever lengthened, so positions from 20 on keep their contents.
    if (scores.size() < kCount) scores.resize(kCount, 0);
    if (keys.size() < kCount) keys.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        scores[i] = m_entries[i].m_score;
        keys[i] = m_entries[i].m_key;
    }
}

bool BestScoreList::record(int score, const std::string& key) {
    // Read before the sort can move entry 0. With an old best of 50, a score of 50 returns false
    // and 51 returns true.
    int oldBest = best();
    m_entries[kCount - 1].m_score = score;
    m_entries[kCount - 1].m_key = key;
    logEntries();
    // Entries with equal scores keep their order, so a run is reproducible.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const _tBestScore& a, const _tBestScore& b) { return comp(&a, &b) < 0; });
    logEntries();
    return oldBest < score;
}

void BestScoreList::logEntries() const {
    for (int i = 0; i < kCount; ++i) engine::logDebug("id:%d [%d]", i, m_entries[i].m_score);
}
