/*
 * Looks up the computer opponent's score range for a rank class and an opponent type. Out-of-range
 * arguments fall back to the last row or column, so a lookup cannot leave the tables. Classes
 * below the first named one share a row by tens, and the rest have their own.
 */
#include "CpuData.h"

#include <algorithm>

namespace {

using Row = CpuInfo[CpuData::kTypeCount];

// The graded tiers: all ten classes of a tier share one row.
constexpr int kTierRows = 5;
const Row kTiers[kTierRows] = {
    {{5, 3}, {2, 1}, {2, 1}, {5, 3}},       {{10, 5}, {4, 2}, {3, 1}, {10, 5}},
    {{15, 5}, {5, 3}, {4, 2}, {14, 4}},     {{20, 10}, {8, 5}, {6, 4}, {18, 6}},
    {{25, 15}, {10, 7}, {10, 6}, {22, 12}},
};

// The named classes 50 ... 58, one row each.
const Row kNamed[ClassData::kClassCount - ClassData::kFirstNamedClass] = {
    {{30, 20}, {15, 10}, {20, 10}, {25, 15}}, {{35, 25}, {20, 15}, {28, 18}, {29, 20}},
    {{38, 28}, {25, 18}, {30, 20}, {30, 20}}, {{40, 20}, {30, 18}, {35, 20}, {35, 15}},
    {{40, 10}, {30, 15}, {35, 15}, {35, 10}}, {{40, 5}, {32, 12}, {35, 10}, {35, 7}},
    {{42, 4}, {36, 8}, {40, 7}, {40, 5}},     {{45, 4}, {40, 8}, {45, 10}, {45, 7}},
    {{50, 5}, {50, 10}, {50, 10}, {50, 8}},
};

}  // namespace

CpuData* CpuData::getInstance() {
    static CpuData s_instance;
    return &s_instance;
}

CpuInfo CpuData::GetInfo(unsigned int classIndex, unsigned int type) const {
    const unsigned int row = std::min(classIndex, ClassData::kLastClass);
    const unsigned int column = std::min(type, kTypeCount - 1);
    // Class 23, type 1 reads kTiers[2][1], which is {5, 3}; class 52 reads kNamed[2]. Clamping the
    // row first keeps both indexes inside their tables.
    if (row < ClassData::kFirstNamedClass) return kTiers[row / 10][column];
    return kNamed[row - ClassData::kFirstNamedClass][column];
}
