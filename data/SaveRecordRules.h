#pragma once
// What a save record may hold: the forms and ranges of the fields that have a known
// one. A record read from a file that breaks them was damaged on the disk (the file
// format has no checksum) and is treated like one that does not load.
//
//   SaveRecordRules::IsSound(record)            DataKestrin, DataSystem, DataRanking
//   SaveRecordRules::IsSound(record, dataKind)  DataPlayer of the given DataKind (0 to 13)
//   SaveRecordRules::IsName(text)               a ranking name: well-formed UTF-8 of at most 64 bytes, no
//                                               control character; "" (no name yet) too (the length in
//                                               characters is the registration's to check: a name tried
//                                               and refused by the service is kept too)
//   SaveRecordRules::IsAccountToken(text)       a uuid or password: 1 to 64 printable ASCII characters,
//                                               no space (what the ranking service accepts); "" too
//   SaveRecordRules::IsSubmitKey(text)          "", or the form of a submit key (the uuid's two characters,
//                                               then 30 lower-case hexadecimal digits)
//
// Ranges: results 0 to 50 (Lv99: 0 to 100 levels) and best first; a flag 0 or 1; a
// world rank and its result -1 (none) or above; a time 0 to 2^40 seconds; a volume
// 0.0 to 1.0 in steps of 0.1. The challenge points and the Lv99 checkpoint are read
// through clamps of their own by the game (an edited value is read as the nearest
// valid one), and reserved fields take any value.

#include <string>

#include "DataKestrin.h"
#include "DataPlayer.h"
#include "DataRanking.h"
#include "DataSystem.h"

class SaveRecordRules {
public:
    SaveRecordRules() = delete;

    static constexpr size_t kMaxNameBytes = 64;
    static constexpr size_t kMaxTokenBytes = 64;
    static constexpr int kMaxResult = 50;
    static constexpr int kMaxLv99Result = 100;
    static constexpr size_t kMaxListLength = 100;

    static bool IsSound(const DataKestrin& record);
    static bool IsSound(const DataSystem& record);
    static bool IsSound(const DataRanking& record);
    static bool IsSound(const DataPlayer& record, int dataKind);

    static bool IsName(const std::string& text);
    static bool IsAccountToken(const std::string& text);
    static bool IsSubmitKey(const std::string& text);
};
