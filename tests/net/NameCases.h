/*
 * Supplies one list of names with the verdict expected for each, so that different tests check the
 * same rule against the same data. The list is built on the first call of the accessor, kept for
 * the rest of the run and handed out by constant reference, so callers loop over it without
 * copying or changing it. A test passes each name to the rule and prints the label when the
 * verdict differs. The accessor is inline, which lets several test sources include the header
 * without clashing definitions.
 */
#pragma once
// The table of ranking names shared by the tests of the rule itself, of the
// service (both stores) and of the registration screen: names of every script
// people write in, names with combining marks, and names nobody could see.

#include <string>
#include <vector>

#include "NameRules.h"

// One row of the table. The label is what a failed check prints, since many of the names would
// show as nothing. The name holds UTF-8 bytes, which for some rows are deliberately invalid.
struct _tNameCase {
    const char* what;
    std::string name;
    NameRules::Verdict verdict;
};

inline const std::vector<_tNameCase>& NameCases() {
    using namespace NameRules;
    // The limit is eight code points, not bytes or visible letters: four accented e are 4 x 2 = 8
    // and pass, five are 10 and do not. Zero-width characters next to a space give kInvisible;
    // kBlank is for white space alone. Control characters and damaged bytes are refused even
    // beside a visible letter. Some literals are split, as in "\xe2\x80\x8b" "A", because a hex
    // escape takes in every hex digit that follows, and letters from a to f would become part of
    // it.
    static const std::vector<_tNameCase> cases = {
        // Every script, each as people write it.
        {"Latin", "Hana", kOk},
        {"hiragana", "はなこ", kOk},
        {"kanji", "山田太郎", kOk},
        {"katakana, eight", "アイウエオカキク", kOk},
        {"halfwidth katakana", "ﾅﾏｴ", kOk},
        {"fullwidth Latin", "ＡＢＣＤＥＦＧＨ", kOk},
        {"a character beyond the BMP", "𠮷野家", kOk},
        {"Hangul", "김철수", kOk},
        {"simplified Chinese", "张伟", kOk},
        {"Cyrillic", "Иван", kOk},
        {"Greek", "Ελένη", kOk},
        {"Arabic", "محمد", kOk},
        {"Hebrew", "דוד", kOk},
        {"Thai, with its vowel marks", "สมชาย", kOk},
        {"Devanagari with vowel signs and virama", "हिन्दी", kOk},
        {"Tamil with a virama", "தமிழ்", kOk},
        {"Bengali", "বাংলা", kOk},
        {"Georgian", "ნინო", kOk},
        {"Armenian", "Արամ", kOk},
        {"Ethiopic", "ሰላም", kOk},
        {"Khmer with vowel signs", "សុខា", kOk},
        {"an emoji", "\xf0\x9f\x8c\xb2", kOk},
        {"emoji joined by a zero-width joiner", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", kOk},
        {"spaces around a letter", " A ", kOk},
        // Combining marks beside the letters they sit on.
        {"e with a combining acute", "e\xcc\x81", kOk},
        {"Jose with a combining acute", "Jose\xcc\x81", kOk},
        {"Vietnamese with two stacked marks", "Nguye\xcc\x82\xcc\x83n", kOk},
        {"four accented e, eight code points", "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81", kOk},
        {"a Hangul letter with a filler", "\xe1\x84\x80\xe1\x85\xa0", kOk},
        {"a letter after a zero-width space", "\xe2\x80\x8b" "A", kOk},
        // Nothing to see.
        {"zero-width space", "\xe2\x80\x8b", kInvisible},
        {"zero-width spaces and joiners", "\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d", kInvisible},
        {"byte order mark", "\xef\xbb\xbf", kInvisible},
        {"word joiner", "\xe2\x81\xa0", kInvisible},
        {"soft hyphen", "\xc2\xad", kInvisible},
        {"direction marks", "\xe2\x80\x8e\xe2\x80\xae\xd8\x9c", kInvisible},
        {"Braille blank", "\xe2\xa0\x80", kInvisible},
        {"Hangul filler", "\xe3\x85\xa4", kInvisible},
        {"two Hangul fillers", "\xe3\x85\xa4\xe3\x85\xa4", kInvisible},
        {"Hangul choseong filler", "\xe1\x85\x9f", kInvisible},
        {"Hangul jungseong filler", "\xe1\x85\xa0", kInvisible},
        {"halfwidth Hangul filler", "\xef\xbe\xa0", kInvisible},
        {"Mongolian vowel separator", "\xe1\xa0\x8e", kInvisible},
        {"a lone combining acute", "\xcc\x81", kInvisible},
        {"combining grapheme joiner", "\xcd\x8f", kInvisible},
        {"a variation selector", "\xef\xb8\x8f", kInvisible},
        {"a tag character", "\xf3\xa0\x81\x81", kInvisible},
        {"an unassigned code point", "\xcd\xb8", kInvisible},
        {"a space and a zero-width space", " \xe2\x80\x8b", kInvisible},
        // White space only.
        {"one space", " ", kBlank},
        {"spaces", "        ", kBlank},
        {"ideographic spaces", "\xe3\x80\x80\xe3\x80\x80", kBlank},
        {"no-break and thin spaces", "\xc2\xa0\xe2\x80\x89 ", kBlank},
        // Neither.
        {"empty", "", kEmpty},
        {"nine characters", "123456789", kTooLong},
        {"five accented e, ten code points", "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81", kTooLong},
        {"line break", "a\nb", kControl},
        {"line separator", "a\xe2\x80\xa8" "b", kControl},
        {"C1 control", "a\xc2\x85", kControl},
        {"invalid byte", "a\xff", kDamaged},
        {"over-long encoding", "\xc0\xaf", kDamaged},
        {"surrogate", "\xed\xa0\x80", kDamaged},
        {"U+FFFE", "a\xef\xbf\xbe", kDamaged},
        {"cut sequence", "ab\xe3\x81", kDamaged},
    };
    return cases;
}
