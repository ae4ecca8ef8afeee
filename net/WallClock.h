#pragma once
// Calendar time for the ranking records, which keep seconds since the Unix epoch
// across runs (the last top-100 download). Only this class reads the system clock;
// a test may install a source of its own.
//
//   Now()               seconds since the Unix epoch, from the installed source or the system clock
//   SetSource(source)   answer Now() from source from now on; nullptr restores the system clock

#include <cstdint>
#include <functional>

class WallClock {
public:
    WallClock() = delete;

    static int64_t Now();
    static void SetSource(std::function<int64_t()> source);
};
