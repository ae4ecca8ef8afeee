// The ranking-name rule on the shared table of names.

#include <gtest/gtest.h>

#include "NameCases.h"
#include "NameRules.h"

namespace {

// EXPECT lets the loop go on after a mismatch, so one run reports each wrong row by its label.
TEST(NameRules, EveryCaseOfTheSharedTable) {
    for (const _tNameCase& c : NameCases()) EXPECT_EQ(NameRules::Check(c.name), c.verdict) << c.what;
}

// Values are taken from both sides of a boundary, such as 0x2ff visible and 0x300 not, then 0x36f
// not and 0x370 visible, so a range that is off by one is caught.
TEST(NameRules, VisibleCodePointsAtTheEdgesOfTheTable) {
    struct Case {
        uint32_t cp;
        bool visible;
    };
    const Case cases[] = {
        {0x00, false},   {0x20, false},     {0x21, true},       {0x7e, true},     {0xa0, false},
        {0xa1, true},    {0x2ff, true},     {0x300, false},     {0x36f, false},   {0x370, true},
        {0x3164, false}, {0x3165, true},    {0x2800, false},    {0x2801, true},   {0x4e00, true},
        {0xac00, true},  {0xffa0, false},   {0xffa1, true},     {0x1f332, true},  {0xe0001, false},
        {0xf0000, true},  // private use: shows as something
        {0x10ffff, false},
    };
    for (const Case& c : cases) EXPECT_EQ(NameRules::IsVisible(c.cp), c.visible) << std::hex << c.cp;
}

}  // namespace
