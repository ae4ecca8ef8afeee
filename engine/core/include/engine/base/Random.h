#pragma once
// A 32-bit Mersenne-Twister generator. A game owns one, seeded once per game, for
// every draw that changes its play; the shared one hands out the games' seeds and
// the scene-level draws (the backends seed it at start), the cosmetic one serves
// what only shows (idle animations), so that showing never moves a game's draws.
//
//   Random::shared()       the process-wide generator (games' seeds, scene-level draws)
//   Random::cosmetic()     the process-wide generator of what only shows
//   seed(s)                restart the sequence
//   next()                 one 32-bit draw
//   uniform()              one draw times 2^-32, in [0, 1)
//   range(lo, span)        lo + span * uniform(), in [lo, lo + span)
//   lastSeed() / drawsSinceSeed()   the seed of the running sequence and the draws made from it

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();
    static Random& cosmetic();

    explicit Random(uint32_t seed = 5489u) : m_mt(seed), m_seed(seed) {}
    void seed(uint32_t s) {
        m_mt.seed(s);
        m_seed = s;
        m_draws = 0;
    }
    uint32_t next() {
        ++m_draws;
        return static_cast<uint32_t>(m_mt());
    }
    double uniform() { return next() * (1.0 / 4294967296.0); }
    double range(double lo, double span) { return lo + span * uniform(); }

    uint32_t lastSeed() const { return m_seed; }
    uint64_t drawsSinceSeed() const { return m_draws; }

private:
    std::mt19937 m_mt;
    uint32_t m_seed;
    uint64_t m_draws = 0;
};

}  // namespace engine
