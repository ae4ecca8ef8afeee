/*
 * Turns uniform draws and table cells into the figures of a match. The functions taking r are
 * deterministic; the Draw functions feed them from the generator, so the order of calls fixes
 * which draw decides what.
 */
#include "ChallengeRules.h"

#include <algorithm>

#include "ClassData.h"
#include "NameData.h"
#include "engine/base/Random.h"

namespace ChallengeRules {

int ReadPoints(int stored) {
    return std::clamp(stored, 0, ClassData::kMaxClassPoints);
}

int OpponentPoints(int playerPoints, double r) {
    // The cast cuts toward zero: 100 points with r = 0.99 give 109.8, so 109. The upper end is not
    // clamped, so 580 points can yield 589.
    const int p = static_cast<int>(r * 20.0 + static_cast<double>(ReadPoints(playerPoints)) - 10.0);
    return p < 0 ? 0 : p;
}

unsigned int OpponentNameIndex(double r) {
    const double index = r * static_cast<double>(NameData::kNameCount);
    // Written as a negation so that NaN also yields 0; the min below keeps r = 1 inside the table.
    if (!(index >= 0.0)) return 0;
    return std::min(static_cast<unsigned int>(index), NameData::kNameCount - 1);
}

int OpponentType(double r) {
    const double q = 100.0 * r;
    if (q < 25.0) return 0;
    if (q < 50.0) return 1;
    if (q < 75.0) return 2;
    return 3;
}

int OpponentScore(const CpuInfo& cell, double r) {
    const int score =
        static_cast<int>(static_cast<double>(cell.m_base) - r * static_cast<double>(cell.m_spread));
    return score < 0 ? 0 : score;
}

int RawGain(int playerScore, int opponentScore) {
    const int d = playerScore - opponentScore;
    if (d <= 0) return 0;
    int bonus = 0;
    // Tested from the highest margin down: d = 8 gives 16 + 10 = 26.
    if (d >= 11) {
        bonus = 15;
    } else if (d >= 8) {
        bonus = 10;
    } else if (d >= 6) {
        bonus = 8;
    }
    return 2 * d + bonus;
}

int Season(int type) {
    return type >= 0 && type <= 3 ? type : 0;
}

int DrawOpponentPoints(int playerPoints, engine::Random& random) {
    return OpponentPoints(playerPoints, random.uniform());
}

unsigned int DrawOpponentNameIndex(engine::Random& random) {
    return OpponentNameIndex(random.uniform());
}

_tOpponentDraw DrawOpponent(int opponentPoints, engine::Random& random) {
    _tOpponentDraw draw;
    // The type must be drawn first, because it selects the cell from which the score is computed.
    draw.type = OpponentType(random.uniform());
    const CpuInfo cell = CpuData::getInstance()->GetInfo(
        static_cast<unsigned int>(ClassData::getInstance()->GetClass(opponentPoints)),
        static_cast<unsigned int>(draw.type));
    draw.score = OpponentScore(cell, random.uniform());
    return draw;
}

}  // namespace ChallengeRules
