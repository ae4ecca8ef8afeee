#pragma once
// The geometry and rules of one crossing: where the stick stands, how fast it
// grows, where its tip lands and whether that is on the next tree. Design units,
// seconds.
//
//   StickRule::kGrowthRate           140 units per second
//   StickRule::kBaseX, kBaseY        the stick's base (21, 171)
//   StickRule::kPlayerX, kPlayerY    where the player stands at rest (10, 188)
//   StickRule::kTreeY                the y of every tree's centre (172.6)
//   StickRule::kWalkTime             the walk along the stick (1.0 s)
//   grow(length, dt, longest, multiplier)   the length after dt seconds of growth, capped at longest
//   tip(length)                      the x of the tip of a stick lying flat
//   isLanding(tip, treeX, width)     true when the tip lies on the tree centred at treeX:
//                                    left <= tip <= left + width + 1, left = treeX - width / 2
//   walkTargetX(length)              where the player walks to (length + 17)
//   scrollShift(treeX, width)        the horizontal shift that brings the tree's right edge to x = 21
//   waitingX(width)                  where a tree brought on screen waits before it slides in (420 + width / 2)

class StickRule {
public:
    static constexpr float kGrowthRate = 140.0f;
    static constexpr float kBaseX = 21.0f;
    static constexpr float kBaseY = 171.0f;
    static constexpr float kPlayerX = 10.0f;
    static constexpr float kPlayerY = 188.0f;
    static constexpr float kTreeY = 172.6f;
    static constexpr float kWalkTime = 1.0f;

    static float grow(float length, float dt, float longest, float multiplier = 1.0f);
    static float tip(float length) { return length + kBaseX; }
    static bool isLanding(float tip, float treeX, float width);
    static float walkTargetX(float length) { return length + 17.0f; }
    static float scrollShift(float treeX, float width) { return kBaseX - treeX - width / 2.0f; }
    static float waitingX(float width) { return 420.0f + width / 2.0f; }
};
