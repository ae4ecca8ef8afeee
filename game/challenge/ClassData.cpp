#include "ClassData.h"

#include <algorithm>
#include <cstdint>

namespace {

struct ClassRow {
    int minPoint;
    int gainLimit;
    int badge;
    const char* name;   // a named class, or the tier of a graded one
    const char* grade;  // the grade of a graded class ("" for a named one)
};

// Graded classes: ten per tier, grades 10 down to 1 in full-width digits.
const char* const kTiers[5] = {"ビギナー", "ブロンズ", "シルバー", "ゴールド", "プラチナ"};
const char* const kGrades[10] = {"１０級", "９級", "８級", "７級", "６級",
                                 "５級",   "４級", "３級", "２級", "１級"};

constexpr ClassRow kNamed[ClassData::kClassCount - ClassData::kFirstNamedClass] = {
    {500, 3, 2, "ルビー", ""},       {510, 3, 2, "エメラルド", ""}, {520, 3, 2, "サファイア", ""},
    {530, 2, 2, "ダイアモンド", ""}, {540, 2, 3, "ユニコーン", ""}, {550, 2, 3, "ペガサス", ""},
    {560, 1, 3, "フェニックス", ""}, {570, 1, 4, "神", ""},         {580, 1, 5, "極めし者", ""},
};

ClassRow Row(unsigned int index) {
    if (index < ClassData::kFirstNamedClass) {
        const int i = static_cast<int>(index);
        return {10 * i, 50, 1, kTiers[i / 10], kGrades[i % 10]};
    }
    return kNamed[index - ClassData::kFirstNamedClass];
}

}  // namespace

ClassData* ClassData::getInstance() {
    static ClassData s_instance;
    return &s_instance;
}

ClassInfo ClassData::GetClassInfo(unsigned int index) const {
    const ClassRow row = Row(std::min(index, kLastClass));
    ClassInfo info;
    info.m_minPoint = row.minPoint;
    info.m_gainLimit = row.gainLimit;
    info.m_badge = row.badge;
    info.m_name = std::string(row.name) + row.grade;
    return info;
}

int ClassData::GetClass(int points) const {
    for (int index = static_cast<int>(kLastClass); index >= 0; --index) {
        if (Row(static_cast<unsigned int>(index)).minPoint <= points) return index;
    }
    return 0;
}

bool ClassData::IsMaxClass(int points) const {
    return GetClass(points) == static_cast<int>(kLastClass);
}

int ClassData::GetStar(int points, int gain) const {
    const int current = GetClass(points);
    int64_t added = std::min(gain, Row(static_cast<unsigned int>(current)).gainLimit);
    // 64-bit sums: a damaged record may hold points near the limits of int.
    const int64_t after = static_cast<int64_t>(points) + added;
    if (after >= 0) {
        const int reached = GetClass(static_cast<int>(std::min<int64_t>(after, INT32_MAX)));
        if (reached >= static_cast<int>(kFirstNamedClass)) {
            if (current >= static_cast<int>(kFirstNamedClass)) {
                // Already in a named class: at most up to the next class's minimum.
                added = std::min<int64_t>(added, 10 - (points % 10));
            } else {
                // Entering the named classes: exactly onto the first one.
                added = static_cast<int64_t>(Row(kFirstNamedClass).minPoint) - points;
            }
        }
    }
    return static_cast<int>(std::max<int64_t>(added, 1));
}
