/*
 * Holds the fixed table of the hundred levels and turns it into a playable course. fill copies the
 * rows into the entries, decoding the rule letters into flags and drawing an x where a row gives a
 * range. The setters then change single entries, while Slide is a pure step function that keeps a
 * moving tree inside the band and touches no entry.
 */
#include "Lv99Course.h"

#include <cstring>

#include "engine/base/Random.h"

namespace {

using CourseRow = Lv99Course::_tLv99CourseRow;

// kind, x from, x to (the same: fixed), velocity, multiplier, rules
const std::array<CourseRow, Lv99Course::kLevelCount> kRows = {{
    {14, 150, 180, 0, 1, ""},      {14, 150, 180, 0, 1, "H"},     {14, 150, 180, 0, 1, "I"},
    {9, 100, 110, 0, 1, ""},       {13, 120, 120, 0, 1, "DHI"},   {14, 130, 180, 20, 1, ""},
    {11, 200, 250, -20, 1, ""},    {8, 130, 180, 0, 1, ""},       {8, 100, 100, 0, 1, ""},
    {9, 272, 272, -20, 1, "D"},    {9, 130, 180, 0, 1, "H"},      {9, 200, 250, -20, 1, ""},
    {9, 100, 100, 0, 1, "H"},      {12, 180, 180, 0, 1, ""},      {9, 200, 200, 0, 1, "DH"},
    {10, 120, 120, 0, 1, ""},      {10, 120, 120, 0, 1, "I"},     {10, 120, 120, 20, 1, "I"},
    {12, 180, 180, 0, 1, ""},      {10, 150, 150, 0, 1, "DI"},    {9, 190, 190, 0, 1.5f, ""},
    {9, 100, 100, 0, 0.5f, ""},    {9, 190, 190, 0, 2, ""},       {9, 100, 100, 0, 0.1f, ""},
    {4, 70, 70, 0, 0.1f, "D"},     {9, 200, 200, 0, 2, ""},       {9, 160, 160, 0, 2, ""},
    {9, 100, 100, 0, 2, ""},       {9, 260, 260, 0, 2, ""},       {14, 200, 200, 0, 3, "D"},
    {11, 130, 130, 20, 1, "I"},    {12, 180, 180, 0, 1.5f, ""},   {11, 220, 220, -20, 1, "I"},
    {9, 100, 100, 20, 1, ""},      {12, 200, 200, 20, 1.5f, "DI"}, {8, 80, 80, 0, 0.5f, ""},
    {8, 200, 200, 0, 1, ""},       {9, 180, 180, 0, 1, "H"},      {9, 190, 190, 0, 0.5f, "H"},
    {8, 230, 230, 0, 2, "DH"},     {9, 260, 260, -20, 1, ""},     {9, 100, 100, 20, 1, ""},
    {8, 280, 280, -20, 1, ""},     {8, 80, 80, 20, 1, ""},        {7, 160, 160, 20, 1, "D"},
    {9, 80, 130, 0, 1, ""},        {5, 50, 50, 0, 1, ""},         {5, 50, 100, 0, 1, ""},
    {5, 80, 130, 0, 1, ""},        {6, 240, 290, 0, 1, "D"},      {5, 100, 100, 20, 1, ""},
    {5, 50, 100, 20, 1, ""},       {5, 100, 150, 20, 1, ""},      {9, 100, 150, 0, 1, ""},
    {5, 200, 250, -20, 1, "D"},    {5, 100, 100, 0, 0.4f, ""},    {5, 70, 120, 0, 0.8f, ""},
    {9, 120, 170, 0, 1.2f, ""},    {8, 100, 150, 0, 1.6f, ""},    {6, 200, 230, 0, 2, "D"},
    {5, 130, 180, 0, 1, "H"},      {7, 230, 230, -20, 1, ""},     {6, 100, 100, 0, 1, "H"},
    {11, 180, 180, -20, 1, ""},    {4, 100, 100, -20, 0.1f, "D"}, {9, 120, 120, 0, 1, ""},
    {7, 120, 120, 0, 1, "I"},      {8, 120, 120, 20, 1, "I"},     {12, 180, 180, 0, 1, ""},
    {6, 80, 80, 20, 1, "DI"},      {7, 150, 150, 0, 3, ""},       {2, 100, 100, -20, 0.1f, ""},
    {13, 200, 200, 0, 2, ""},      {9, 200, 200, 0, 3, ""},       {3, 250, 250, -20, 0.1f, "D"},
    {12, 220, 220, 0, 4, ""},      {2, 100, 100, 0, 0.1f, ""},    {11, 260, 260, 0, 5, ""},
    {12, 190, 190, 0, 1, ""},      {3, 280, 280, -20, 0.1f, "D"}, {6, 180, 180, 0, 1, ""},
    {6, 180, 180, 0, 1, "DHI"},    {5, 150, 150, -20, 1, "I"},    {5, 150, 150, -20, 1, "H"},
    {5, 150, 150, -20, 1, "DHI"},  {9, 100, 100, 20, 1, ""},      {5, 250, 250, -20, 1, ""},
    {6, 100, 100, 20, 1, ""},      {5, 250, 250, -20, 1, ""},     {4, 250, 250, 20, 1, "D"},
    {4, 100, 100, 0, 1, "HI"},     {6, 120, 120, 20, 3, ""},      {5, 190, 190, 20, 1, ""},
    {1, 180, 230, 0, 1, ""},       {0, 300, 300, -20, 0.1f, "D"}, {1, 230, 280, 0, 1, ""},
    {1, 230, 280, 0, 1, "H"},      {0, 80, 280, 0, 1, "D"},       {0, 80, 280, 0, 1, "D"},
    {15, 80, 280, 0, 1, ""},
}};

// An empty rules string matches none of the letters, and the order of letters within a string does
// not matter.
bool Has(const char* rules, char rule) { return std::strchr(rules, rule) != nullptr; }

}  // namespace

// Unlike the setters, this does not check index: the caller must pass 0 ... 99.
const Lv99Course::_tLv99CourseRow& Lv99Course::Row(int index) { return kRows[index]; }

// Rebuilds each entry from defaults, so tags from an earlier game go back to 0 and must be set
// again after this call. Rows are visited in order because each ranged row takes the next draw;
// reordering them would give another course from the same random state.
void Lv99Course::fill(engine::Random& random) {
    for (int i = 0; i < kLevelCount; ++i) {
        const CourseRow& row = kRows[i];
        _tLv99CourseData entry;
        entry.danger = Has(row.rules, 'D');
        entry.hiddenTarget = Has(row.rules, 'H');
        entry.invisibleStick = Has(row.rules, 'I');
        entry.speed = row.speed;
        entry.velocity = row.velocity;
        entry.kind = row.kind;
        // The second argument of range is the width, not the upper end: 150 ... 180 is passed as
        // (150, 30), and a draw of 0.5 gives 165. Fixed rows skip the draw and so leave the random
        // sequence untouched.
        entry.x = row.hi == row.lo ? row.lo : static_cast<float>(random.range(row.lo, row.hi - row.lo));
        m_entries[i] = entry;
    }
}

// Replaces just the tree; the level's rules, speed, velocity and tag stay. A negative int passed
// as index converts to a huge unsigned value and is ignored too.
void Lv99Course::setTargetData(unsigned int index, int kind, float x) {
    if (index >= kLevelCount) return;
    m_entries[index].kind = kind;
    m_entries[index].x = x;
}

void Lv99Course::setTag(unsigned int index, unsigned int tag) {
    if (index >= kLevelCount) return;
    m_entries[index].tag = tag;
}

float Lv99Course::Slide(float x, float width, float d, bool& moving) {
    // The test is on the edge after the move. With width 40, x 52 and d -3 the left edge would be
    // at 29, so the tree is put at 50 and stops. An edge landing exactly on 30 does not stop it
    // yet.
    if (x - width / 2.0f + d < kBandLeft) {
        moving = false;
        return kBandLeft + width / 2.0f;
    }
    // The mirror case: width 40, x 289 and d 2 would put the right edge at 311, so the result is
    // 290.
    if (x + width / 2.0f + d > kBandRight) {
        moving = false;
        return kBandRight - width / 2.0f;
    }
    return x + d;
}
