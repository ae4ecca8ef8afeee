#pragma once
// The course of a normal, hard or danger game: 50 trees, each with its kind, the
// x of its centre once it is the next tree to reach, and the tag of the pooled
// sprite that shows it.
//
//   PlayCourse::kTreeCount              trees in a course (50)
//   clear()                             every entry back to kind 0, x 0, tag 0
//   setTargetData(index, kind, x)       set one entry; an index above 49 is ignored
//   setTag(index, tag)                  remember the sprite of an entry; an index above 49 is ignored
//   fill(rows, random)                  clear, then set every entry from a table of rows, drawing
//                                       the ranged x values in index order
//   entry(index)                        one entry (index 0 ... 49)
//
// A row's x is lo when span is 0 (no draw), else lo + span * u with u one uniform
// draw in [0, 1) from the given generator.

#include <array>

namespace engine {
class Random;
}

class PlayCourse {
public:
    static constexpr int kTreeCount = 50;

    struct _tPlayCourseData {
        int kind = 0;          // a PlayLayer::PlayLayerTreeKind, 0 ... 15
        float x = 0.0f;        // design units
        unsigned int tag = 0;  // pooled sprite tag, 0 until the tree is brought on screen
    };

    // One row of a course table: kind, and x as lo + span * u (span 0: fixed lo).
    struct _tCourseRow {
        int kind;
        float lo;
        float span;
    };

    void clear();
    void setTargetData(unsigned int index, int kind, float x);
    void setTag(unsigned int index, unsigned int tag);
    void fill(const std::array<_tCourseRow, kTreeCount>& rows, engine::Random& random);
    const _tPlayCourseData& entry(int index) const { return m_entries[index]; }

private:
    std::array<_tPlayCourseData, kTreeCount> m_entries{};
};
