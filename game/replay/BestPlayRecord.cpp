#include "BestPlayRecord.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "DataFileLocation.h"
#include "FileDispatcher.h"
#include "PlayRecorder.h"
#include "engine/base/Log.h"

namespace BestPlayRecord {

std::string FileName(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "PlayRecord_%d", kind);
    return name;
}

bool Replace(int kind, const PlayRecorder& recorder) {
    const std::string path = DataFileLocation::Writable(FileName(kind));
    if (path.empty()) return false;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> file;
    if (recorder.isFinished() && recorder.isReplayable() && PlayRecord::Encode(recorder.record(), bytes)) {
        const uint32_t score = static_cast<uint32_t>(recorder.score());
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(score >> (8 * i)));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    static const uint8_t kNone = 0;
    const bool saved =
        FileDispatcher::getInstance()->Save(file.empty() ? &kNone : file.data(), file.size(), path.c_str());
    if (!saved) engine::log("play record: %s not saved", FileName(kind).c_str());
    return saved;
}

bool Load(int kind, int& score, PlayRecord& record) {
    const std::string path = DataFileLocation::Writable(FileName(kind));
    if (path.empty()) return false;
    unsigned long size = 0;
    std::unique_ptr<char[]> data(FileDispatcher::getInstance()->Load(path.c_str(), size));
    if (!data || size < 4) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(data.get());
    const uint32_t stored = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    if (stored > 2147483647u) return false;
    PlayRecord parsed;
    const PlayRecord::Reason reason = PlayRecord::Parse(p + 4, size - 4, parsed);
    if (reason != PlayRecord::kOk) {
        engine::log("play record: %s refused (%s)", FileName(kind).c_str(), PlayRecord::ReasonName(reason));
        return false;
    }
    score = static_cast<int>(stored);
    record = std::move(parsed);
    return true;
}

}  // namespace BestPlayRecord
