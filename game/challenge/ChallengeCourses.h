#pragma once
// The hand-made courses of the challenge, one per season (the opponent's type):
// 50 trees each, the last one the end tree.
//
//   ChallengeCourses::ForSeason(season)   0 spring, 1 summer, 2 evening, 3 winter; any other value: spring

#include "CourseTables.h"

namespace ChallengeCourses {

const CourseTables::Rows& ForSeason(int season);

}  // namespace ChallengeCourses
