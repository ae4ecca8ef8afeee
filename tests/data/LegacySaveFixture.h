#pragma once
// LegacySaveFixture: save files as the earlier release wrote them, made with our
// own MessagePack writer and file store. A legacy player record is an array of
// nine elements - record format 0, the results, the player name, the account
// password and uuid, the submission-pending flag, the last announced world rank,
// the time of the last top-100 download and the sound volume - with no submit
// keys yet; the earlier release kept no System, Kestrin or RankingData files.
//
//   _tLegacyRecord                      the nine values of one legacy player record
//   Payload(record)                     its MessagePack bytes (before enciphering)
//   Write(path, record)                 store it enciphered at path; false on failure
//   WritePayload(path, bytes)           store any bytes enciphered at path (damaged payloads)
//   Damage                              ways a legacy file may come damaged; Damaged(kind, record) gives
//                                       the whole file (header and cipher text) as it lies on the disk
//   DamageName(kind)                    a short name for test traces

#include <cstdint>
#include <string>
#include <vector>

class LegacySaveFixture {
public:
    struct _tLegacyRecord {
        std::vector<int32_t> scores;
        std::string name;
        std::string password;
        std::string uuid;
        int32_t pending = 0;
        int64_t rank = -1;
        int64_t rankingTime = 0;
        float volume = 1.0f;
    };

    enum class Damage {
        Truncated,             // the file cut inside its cipher text
        LengthTooLarge,        // the header states more bytes than follow
        WrongTypeAfterFormat,  // format 0 reads, then a text where the results should be
        NotAnArray,            // one integer instead of the record
        CutRecord,             // the MessagePack array ends inside the uuid
        Empty,                 // a file of no bytes
    };

    static std::vector<char> Payload(const _tLegacyRecord& record);
    static bool Write(const std::string& path, const _tLegacyRecord& record);
    static bool WritePayload(const std::string& path, const std::vector<char>& payload);
    static std::vector<uint8_t> Damaged(Damage kind, const _tLegacyRecord& record);
    static const char* DamageName(Damage kind);
};
