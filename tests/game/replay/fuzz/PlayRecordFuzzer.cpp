// Fuzz target for the play record's parser (libFuzzer).
//
// Any bytes are parsed; a record that parses must encode again to exactly the
// same bytes (the format has one spelling of each record) and parse to the same
// record once more, and what it claims must stay within the caps. Nothing may be
// read outside the buffer.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PlayRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayRecord record;
    const PlayRecord::Reason reason = PlayRecord::Parse(data, size, record);
    if (PlayRecord::ReasonName(reason)[0] == '\0') std::abort();
    if (reason != PlayRecord::kOk) return 0;
    if (record.FrameCount() > PlayRecord::kMaxFrames || record.events.size() > PlayRecord::kMaxEvents)
        std::abort();
    std::vector<uint8_t> again;
    if (!PlayRecord::Encode(record, again)) std::abort();
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    PlayRecord twice;
    if (PlayRecord::Parse(again.data(), again.size(), twice) != PlayRecord::kOk || !(twice == record))
        std::abort();
    return 0;
}
