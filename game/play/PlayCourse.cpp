/*
 * Stores one game's trees: the setters ignore an index past the end, and fill() rewrites the whole
 * table from rows.
 */
#include "PlayCourse.h"

#include "engine/base/Random.h"

void PlayCourse::clear() { m_entries.fill(_tPlayCourseData{}); }

void PlayCourse::setTargetData(unsigned int index, int kind, float x) {
    if (index >= kTreeCount) return;
    m_entries[index].kind = kind;
    m_entries[index].x = x;
}

void PlayCourse::setTag(unsigned int index, unsigned int tag) {
    if (index >= kTreeCount) return;
    m_entries[index].tag = tag;
}

void PlayCourse::fill(const std::array<_tCourseRow, kTreeCount>& rows, engine::Random& random) {
    clear();
    for (unsigned int i = 0; i < kTreeCount; ++i) {
        const _tCourseRow& row = rows[i];
        float x = row.lo;
        // A fixed x must not draw: an extra draw would shift every later ranged x of the same
        // seed.
        if (row.span != 0.0f) x = static_cast<float>(random.range(row.lo, row.span));
        setTargetData(i, row.kind, x);
    }
}
