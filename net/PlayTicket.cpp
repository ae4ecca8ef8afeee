/*
 * Turns a ticket into little-endian bytes and back, and holds the rules for a valid seal and slot.
 * Encode writes the fields without checking them; Decode reads them in the same order and checks
 * them, so the two have to change together. A valid ticket takes 104 bytes, 40 before the seal and
 * 64 for it.
 */
#include "PlayTicket.h"

namespace {

// Decode refuses any other number, so raising it makes tickets stored earlier unreadable.
constexpr uint8_t kVersion = 1;
constexpr size_t kSealLength = 64;

void PutLE(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    // Lowest byte first: 0x1234 in two bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool GetLE(const uint8_t*& p, const uint8_t* end, int bytes, uint64_t& value) {
    // Tested before any byte is read; on failure p stays where it was.
    if (end - p < bytes) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(p[i]) << (8 * i);
    p += bytes;
    return true;
}

}  // namespace

bool PlayTicket::ValidSeal(const std::string& text) {
    if (text.size() != kSealLength) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool PlayTicket::ValidSlot(int mode, int start) {
    if (mode < 0 || mode > 3) return false;
    // Only mode 3 has start levels: 10 and 90 pass, 5 and 100 do not.
    if (mode != 3) return start == 0;
    return start == 0 || (start >= 10 && start <= 90 && start % 10 == 0);
}

void PlayTicket::Encode(const PlayTicket& ticket, std::vector<uint8_t>& bytes) {
    PutLE(bytes, kVersion, 1);
    PutLE(bytes, static_cast<uint64_t>(ticket.mode), 1);
    PutLE(bytes, static_cast<uint64_t>(ticket.start), 1);
    PutLE(bytes, static_cast<uint64_t>(ticket.id), 8);
    PutLE(bytes, ticket.seed, 4);
    PutLE(bytes, static_cast<uint64_t>(ticket.issued), 8);
    PutLE(bytes, static_cast<uint64_t>(ticket.expires), 8);
    PutLE(bytes, static_cast<uint64_t>(ticket.usableUntil), 8);
    PutLE(bytes, ticket.seal.size(), 1);
    bytes.insert(bytes.end(), ticket.seal.begin(), ticket.seal.end());
}

bool PlayTicket::Decode(const uint8_t* data, size_t size, PlayTicket& ticket) {
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    uint64_t version = 0, mode = 0, start = 0, id = 0, seed = 0, issued = 0, expires = 0, until = 0,
             sealLength = 0;
    if (!GetLE(p, end, 1, version) || version != kVersion) return false;
    if (!GetLE(p, end, 1, mode) || !GetLE(p, end, 1, start) || !GetLE(p, end, 8, id) ||
        !GetLE(p, end, 4, seed) || !GetLE(p, end, 8, issued) || !GetLE(p, end, 8, expires) ||
        !GetLE(p, end, 8, until) || !GetLE(p, end, 1, sealLength))
        return false;
    // The seal has to fill the rest exactly, so trailing bytes are refused as well as missing
    // ones.
    if (sealLength != kSealLength || static_cast<uint64_t>(end - p) != sealLength) return false;
    // Filled aside, so that the caller's ticket is unchanged when a check fails.
    PlayTicket read;
    read.mode = static_cast<int>(mode);
    read.start = static_cast<int>(start);
    read.id = static_cast<int64_t>(id);
    read.seed = static_cast<uint32_t>(seed);
    read.issued = static_cast<int64_t>(issued);
    read.expires = static_cast<int64_t>(expires);
    read.usableUntil = static_cast<int64_t>(until);
    read.seal.assign(reinterpret_cast<const char*>(p), sealLength);
    // A stored id above 2^63 - 1 has become negative in the cast and is refused here.
    if (read.id <= 0 || !ValidSlot(read.mode, read.start) || !ValidSeal(read.seal)) return false;
    ticket = std::move(read);
    return true;
}
