#pragma once
// ClassData: the 59 rank classes of the challenge mode, a constant table reached
// through one lazily created instance. A class is selected by the player's
// challenge points; rows 0-49 (the graded tiers) span 10 points each from 0, rows
// 50-58 are the named classes from 500 up; the last class (580) is open-ended.
//
//   ClassData::getInstance()        the single instance (created on first use, thread-safe)
//   GetClassInfo(index)             a copy of class min(index, 58)
//   GetClass(points)                the class of a number of points: the highest class whose minimum
//                                   points are at most `points`; 0 below 0
//   IsMaxClass(points)              GetClass(points) is the last class
//   GetStar(points, gain)           the points a won match really adds to `points` for a raw gain:
//                                   at most the class's gain limit, one named class at a time, at least 1
//   kClassCount / kLastClass / kFirstNamedClass / kMaxClassPoints   the table's shape

#include <string>

// One rank class.
struct ClassInfo {
    int m_minPoint = 0;   // the class is reached at this many challenge points
    int m_gainLimit = 0;  // the most points one won match may add while in this class
    int m_badge = 1;      // n of the star badge frame "result_star%d.png" (1-5)
    std::string m_name;   // the class name shown to the player (UTF-8)
};

class ClassData {
public:
    static constexpr unsigned int kClassCount = 59;
    static constexpr unsigned int kLastClass = kClassCount - 1;
    static constexpr unsigned int kFirstNamedClass = 50;
    static constexpr int kMaxClassPoints = 580;  // minimum points of the last class

    virtual ~ClassData() = default;

    static ClassData* getInstance();

    ClassInfo GetClassInfo(unsigned int index) const;
    int GetClass(int points) const;
    bool IsMaxClass(int points) const;
    int GetStar(int points, int gain) const;

protected:
    ClassData() = default;
};
