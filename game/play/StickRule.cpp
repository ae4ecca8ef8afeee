/*
 * Computes stick growth and the landing test purely from the arguments.
 */
#include "StickRule.h"

float StickRule::grow(float length, float dt, float longest, float multiplier) {
    float next = length + kGrowthRate * multiplier * dt;
    return next > longest ? longest : next;
}

bool StickRule::isLanding(float tip, float treeX, float width) {
    float left = treeX - width / 2.0f;
    // A 40-wide tree centred at 200 takes tips from 180 to 221.
    return left <= tip && tip <= left + width + 1.0f;
}
