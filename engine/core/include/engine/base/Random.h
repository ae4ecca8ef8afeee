#pragma once
// The shared 32-bit Mersenne-Twister generator that all gameplay randomness draws
// from, so that a run with the same seed is reproducible.
//
//   Random::shared()       the process-wide generator
//   seed(s)                restart the sequence
//   next()                 one 32-bit draw
//   uniform()              one draw times 2^-32, in [0, 1)
//   range(lo, span)        lo + span * uniform(), in [lo, lo + span)

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();

    explicit Random(uint32_t seed = 5489u) : m_mt(seed) {}
    void seed(uint32_t s) { m_mt.seed(s); }
    uint32_t next() { return static_cast<uint32_t>(m_mt()); }
    double uniform() { return next() * (1.0 / 4294967296.0); }
    double range(double lo, double span) { return lo + span * uniform(); }

private:
    std::mt19937 m_mt;
};

}  // namespace engine
