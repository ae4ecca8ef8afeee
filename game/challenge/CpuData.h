#pragma once
// CpuData: the computer opponent's score range for every rank class and each of
// the four opponent types, a constant table reached through one lazily created
// instance. An opponent of a cell finishes its match with trunc(base - r * spread),
// r uniform in [0, 1): a score in (base - spread, base].
//
//   CpuData::getInstance()            the single instance (created on first use, thread-safe)
//   GetInfo(classIndex, type)         a copy of the cell at row min(classIndex, 58), column min(type, 3)
//   kTypeCount                        opponent types (4; the type also picks the match's season)

#include "ClassData.h"

// One cell of the opponent table.
struct CpuInfo {
    int m_base = 0;    // the highest score of the range
    int m_spread = 0;  // how far below the base the score may fall
};

class CpuData {
public:
    static constexpr unsigned int kTypeCount = 4;

    virtual ~CpuData() = default;

    static CpuData* getInstance();

    CpuInfo GetInfo(unsigned int classIndex, unsigned int type) const;

protected:
    CpuData() = default;
};
