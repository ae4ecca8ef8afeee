#pragma once
// The course of the Lv99 mode: 100 levels, one tree each, level index 0 ... 99
// (the board shows index + 1). Besides its tree (kind and x, as in the 50-tree
// courses) a level carries its rules: a danger alert, a hidden tree, an invisible
// stick, a stick speed multiplier and a tree that slides while the stick grows.
//
//   Lv99Course::kLevelCount            levels in the course (100)
//   Lv99Course::kBandLeft, kBandRight  a sliding tree's edges stay inside 30 ... 310
//   fill(random)                       every level from the table, drawing the 28 ranged x values in
//                                      level order (u one uniform draw in [0, 1): x = lo + (hi - lo) * u)
//   setTargetData(index, kind, x)      set one level's tree; an index of 100 or more is ignored
//   setTag(index, tag)                 remember the sprite that shows a level's tree; index guard as above
//   entry(index)                       one level (index 0 ... 99)
//   Lv99Course::Row(index)             the table's row of a level (x as lo and hi; hi == lo: fixed)
//   Lv99Course::Slide(x, width, d, moving)   one frame of the slide: x moved by d, or put at the band
//                                      edge it would cross (moving becomes false); returns the new x
//
// Speeds: the stick grows at 140 x multiplier units per second; velocity is in
// units per second, positive to the right.

#include <array>

namespace engine {
class Random;
}

class Lv99Course {
public:
    static constexpr int kLevelCount = 100;
    static constexpr float kBandLeft = 30.0f;
    static constexpr float kBandRight = 310.0f;

    struct _tLv99CourseData {
        bool danger = false;
        bool hiddenTarget = false;
        bool invisibleStick = false;
        float speed = 1.0f;     // stick speed multiplier
        float velocity = 0.0f;  // units per second while the stick grows
        int kind = 0;           // a Lv99PlayLayer::Lv99PlayLayerTreeKind, 0 ... 15
        float x = 0.0f;         // design units
        unsigned int tag = 0;   // pooled sprite tag, 0 until the tree is brought on screen
    };

    struct _tLv99CourseRow {
        int kind;
        float lo;
        float hi;  // == lo: a fixed x, no draw
        float velocity;
        float speed;
        const char* rules;  // "D" danger, "H" hidden tree, "I" invisible stick, "" none
    };

    void fill(engine::Random& random);
    void setTargetData(unsigned int index, int kind, float x);
    void setTag(unsigned int index, unsigned int tag);
    const _tLv99CourseData& entry(int index) const { return m_entries[index]; }

    static const _tLv99CourseRow& Row(int index);
    static float Slide(float x, float width, float d, bool& moving);

private:
    std::array<_tLv99CourseData, kLevelCount> m_entries{};
};
