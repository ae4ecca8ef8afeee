#pragma once
// The course tables of the three fixed-course modes, one row per tree in index
// order (kind, x as lo + span * u; span 0 is a fixed x).
//
//   CourseTables::Normal()    the normal course: kinds 14 down to 0, tree 49 the end tree
//   CourseTables::Hard()      the hard course: narrower trees, tree 49 the end tree
//   CourseTables::Danger()    the danger course: 50 kind-0 trees, every x drawn in [40, 310)

#include <array>

#include "PlayCourse.h"

namespace CourseTables {

using Rows = std::array<PlayCourse::_tCourseRow, PlayCourse::kTreeCount>;

const Rows& Normal();
const Rows& Hard();
const Rows& Danger();

}  // namespace CourseTables
