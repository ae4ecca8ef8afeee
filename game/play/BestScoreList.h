#pragma once
// The local list of the 20 best results of a mode, best first, each with the
// submit key made for it. It is a copy of the player record's lists (scores and
// keys, position by position) taken when a game starts and written back when a
// game ends.
//
//   BestScoreList::kCount         entries in the list (20)
//   load(scores, keys)            copy from the record's lists; missing positions become 0 and ""
//   store(scores, keys)           copy into the record's lists, resized to 20
//   best()                        the score of entry 0
//   entry(i)                      one entry (i = 0 ... 19)
//   record(score, key)            put the result in place of entry 19, log, sort best first with
//                                 comp, log again; true when the score beats the old best
//   comp(a, b)                    qsort-style order of two BasePlayLayer::_tBasePlayLayerScore: -1 when a scores higher, 1 when
//                                 lower, 0 when equal

#include <array>
#include <string>
#include <vector>

#include "BasePlayLayer.h"

class BestScoreList {
public:
    static constexpr int kCount = 20;

    using _tBestScore = BasePlayLayer::_tBasePlayLayerScore;

    void load(const std::vector<int>& scores, const std::vector<std::string>& keys);
    void store(std::vector<int>& scores, std::vector<std::string>& keys) const;
    int best() const { return m_entries[0].m_score; }
    const _tBestScore& entry(int i) const { return m_entries[i]; }
    bool record(int score, const std::string& key);

private:
    void logEntries() const;
    std::array<_tBestScore, kCount> m_entries{};
};

int comp(const void* a, const void* b);
