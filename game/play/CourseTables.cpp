/*
 * Holds the course data as compile-time constants and hands out references to them, so all callers
 * read the same tables. F and R turn a short entry into a full row and differ only in whether the
 * row has a span. Two tables are written out row by row; the third is filled by a loop.
 */
#include "CourseTables.h"

namespace CourseTables {

namespace {

// A fixed x.
constexpr PlayCourse::_tCourseRow F(int kind, float x) { return {kind, x, 0.0f}; }
// An x drawn from [lo, lo + span).
constexpr PlayCourse::_tCourseRow R(int kind, float lo, float span) { return {kind, lo, span}; }

// A row's position is its tree index, so inserting one shifts all later trees. Row 0 puts x in
// [130, 180); row 8 has span 0, so its x is 80 whatever is drawn. Rows left out would not stop the
// build but leave default rows at the end.
constexpr Rows kNormal = {{
    R(14, 130, 50), R(14, 200, 50), R(11, 130, 50), R(11, 200, 50), R(9, 130, 50),   //  0 -  4
    R(9, 200, 50),  R(7, 130, 50),  R(7, 200, 50),  F(7, 80),       F(7, 280),       //  5 -  9
    R(6, 130, 100), R(6, 200, 80),  F(6, 80),       F(6, 280),      F(5, 50),        // 10 - 14
    R(5, 50, 50),   R(5, 100, 50),  R(9, 100, 50),  R(5, 200, 50),  F(5, 290),       // 15 - 19
    F(4, 40),       R(4, 60, 50),   F(4, 280),      F(4, 180),      F(7, 250),       // 20 - 24
    F(3, 50),       R(3, 50, 50),   R(3, 100, 50),  R(11, 100, 50), R(3, 200, 50),   // 25 - 29
    F(3, 290),      F(2, 50),       F(2, 90),       F(2, 130),      F(2, 170),       // 30 - 34
    F(2, 200),      F(2, 240),      F(2, 280),      F(2, 120),      R(5, 190, 50),   // 35 - 39
    R(1, 180, 50),  R(1, 230, 50),  F(1, 50),       F(3, 60),       F(2, 200),       // 40 - 44
    F(1, 50),       R(0, 80, 200),  R(0, 80, 200),  R(0, 80, 200),  R(15, 80, 200),  // 45 - 49
}};

// Starts at kind 6 instead of 14, but ends in the same kind 15 row as the normal table.
constexpr Rows kHard = {{
    R(6, 130, 50), R(5, 200, 50), R(4, 130, 50),  R(6, 200, 50),  R(5, 130, 50),   //  0 -  4
    R(4, 200, 50), R(6, 130, 50), R(5, 200, 50),  F(4, 80),       F(6, 280),       //  5 -  9
    R(3, 130, 100), R(3, 200, 80), F(3, 80),      F(3, 280),      F(5, 50),        // 10 - 14
    R(5, 50, 50),  R(4, 100, 50), R(4, 100, 50),  R(2, 200, 50),  F(2, 290),       // 15 - 19
    F(4, 40),      R(3, 60, 50),  F(2, 280),      F(2, 180),      F(2, 250),       // 20 - 24
    F(6, 50),      R(5, 50, 50),  R(4, 100, 50),  R(3, 100, 50),  R(2, 200, 50),   // 25 - 29
    F(1, 290),     F(1, 50),      F(3, 90),       F(1, 130),      F(3, 170),       // 30 - 34
    F(1, 200),     F(3, 240),     F(1, 280),      F(3, 120),      R(1, 190, 50),   // 35 - 39
    R(1, 180, 50), R(1, 230, 50), F(1, 50),       F(0, 60),       F(0, 200),       // 40 - 44
    F(0, 50),      R(0, 80, 200), R(0, 80, 200),  R(0, 80, 200),  R(15, 80, 200),  // 45 - 49
}};

constexpr Rows MakeDanger() {
    Rows rows{};
    // The last row is filled like the others, so this table has no kind 15 row at index 49.
    for (auto& row : rows) row = R(0, 40, 270);
    return rows;
}

constexpr Rows kDanger = MakeDanger();

}  // namespace

const Rows& Normal() { return kNormal; }
const Rows& Hard() { return kHard; }
const Rows& Danger() { return kDanger; }

}  // namespace CourseTables
