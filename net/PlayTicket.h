#pragma once
// PlayTicket: a play seed the ranking service handed out for one game of a ranked
// mode (and Lv99 start level), with what the service needs back with the game's
// proof: its id, the issue time and the service's seal (which opens nothing here,
// it is only handed back). The client also notes when, by its own calendar
// clock (WallClock), the ticket stops being worth starting a game with. Pure data.
//
//   IsUsable(now)                  a game started at now (WallClock seconds) can still be proved in time
//   Encode(ticket, bytes)          appends the ticket's stored form (for the kept best's file)
//   Decode(data, size, ticket)     the stored form back; false when it is not one whole and valid
//   ValidSeal(text)                64 lowercase hex digits
//
// Stored form (little-endian): u8 version=1 u8 mode u8 start i64 id u32 seed i64 issued i64 expires
// i64 usableUntil u8 sealLength(64) seal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PlayTicket {
    int64_t id = 0;           // the service's seed id, 1 ... 2^63 - 1
    uint32_t seed = 0;        // the game's generator seed
    int64_t issued = 0;       // service clock, unix milliseconds
    int64_t expires = 0;      // service clock, unix milliseconds
    std::string seal;         // 64 lowercase hex digits
    int mode = 0;             // 0 ... 3
    int start = 0;            // the Lv99 start level (0, 10 ... 90), else 0
    int64_t usableUntil = 0;  // WallClock seconds: after this a game is not started with it

    bool IsUsable(int64_t now) const { return id > 0 && now < usableUntil; }
    bool operator==(const PlayTicket&) const = default;

    static void Encode(const PlayTicket& ticket, std::vector<uint8_t>& bytes);
    static bool Decode(const uint8_t* data, size_t size, PlayTicket& ticket);
    static bool ValidSeal(const std::string& text);
    // Whether mode and start are a ranked mode's: 0 ... 3, the start 0 or (Lv99) 10 ... 90 by tens.
    static bool ValidSlot(int mode, int start);
};
