/*
 * Decides whether values read into a save record are plausible, field by field, without changing
 * the record or keeping any state. Each IsSound overload joins small range tests with the text
 * checks, and a single broken rule refuses the whole record. Empty strings pass the text checks,
 * so a record with no account yet is still sound.
 */
#include "SaveRecordRules.h"

#include <cmath>
#include <cstdint>

#include "NameRules.h"

namespace {

constexpr int64_t kMaxTime = int64_t{1} << 40;
constexpr int kLv99Kind = 3;

bool IsFlag(int32_t v) { return v == 0 || v == 1; }

bool IsVolume(float v) {
    if (!std::isfinite(v) || v < 0.0f || v > 1.0f) return false;
    // Tenths have no exact binary form, so the step is compared with a tolerance: 0.3 gives about
    // 3 and passes, 0.35 gives about 3.5 and fails.
    const float steps = v * 10.0f;
    return std::fabs(steps - std::round(steps)) < 1e-3f;
}

bool IsTime(int64_t t) { return t >= 0 && t < kMaxTime; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool SaveRecordRules::IsName(const std::string& text) {
    if (text.size() > kMaxNameBytes) return false;
    // The loop has no increment of its own: NextCodePoint must move i past each character it
    // decodes.
    for (size_t i = 0; i < text.size();) {
        uint32_t cp;
        if (!NameRules::NextCodePoint(text, i, cp)) return false;
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0xfffe || cp == 0xffff) return false;
    }
    return true;
}

bool SaveRecordRules::IsAccountToken(const std::string& text) {
    if (text.size() > kMaxTokenBytes) return false;
    for (char c : text) {
        // Bytes from 0x80 up are refused whether char is signed (negative, so below 0x20) or
        // unsigned.
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

bool SaveRecordRules::IsSubmitKey(const std::string& text) {
    if (text.empty()) return true;
    // The uuid's characters at positions 3 and 4 (fewer for a short uuid), then 30 digest digits.
    if (text.size() < 30 || text.size() > 32 || !IsAccountToken(text)) return false;
    // The length check above keeps this subtraction from wrapping; a 32-character key starts at
    // index 2.
    for (size_t i = text.size() - 30; i < text.size(); ++i) {
        if (!IsHexDigit(text[i])) return false;
    }
    return true;
}

bool SaveRecordRules::IsSound(const DataKestrin& r) {
    return IsName(r.m_name) && IsAccountToken(r.m_password) && IsAccountToken(r.m_uuid);
}

bool SaveRecordRules::IsSound(const DataSystem& r) {
    return r.m_noticeVersion >= 0 && r.m_noticeVersion <= 1000 && IsFlag(r.m_firstRun) && IsVolume(r.m_volume) &&
           IsVolume(r.m_volume2);
}

bool SaveRecordRules::IsSound(const DataRanking& r) {
    // The kind is not known here, so the wider Lv99 limit applies to every ranking record.
    return IsFlag(r.m_submitPending) && r.m_rank >= -1 && r.m_rank <= INT32_MAX && IsTime(r.m_rankingTime) &&
           r.m_rankScore >= -1 && r.m_rankScore <= kMaxLv99Result;
}

bool SaveRecordRules::IsSound(const DataPlayer& r, int dataKind) {
    if (!IsFlag(r.m_format)) return false;
    if (r.m_score.size() > kMaxListLength || r.m_submitKey.size() > kMaxListLength) return false;
    const int maxResult = dataKind == kLv99Kind ? kMaxLv99Result : kMaxResult;
    for (size_t i = 0; i < r.m_score.size(); ++i) {
        if (r.m_score[i] < 0 || r.m_score[i] > maxResult) return false;
        // Equal neighbours are allowed: 40, 40, 12 passes, 12, 40 does not.
        if (i > 0 && r.m_score[i] > r.m_score[i - 1]) return false;  // best first
    }
    for (const std::string& key : r.m_submitKey) {
        if (!IsSubmitKey(key)) return false;
    }
    return IsName(r.m_name) && IsAccountToken(r.m_password) && IsAccountToken(r.m_uuid) &&
           IsFlag(r.m_submitPending) && r.m_rank >= -1 && r.m_rank <= INT32_MAX && IsTime(r.m_rankingTime) &&
           IsVolume(r.m_volume);
}
