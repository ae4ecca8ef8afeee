#pragma once
// The figures of one challenge match that follow from the game tables and a few
// uniform draws in [0, 1): who the opponent is, what it scores, and what a win
// is worth. Pure functions, so that the screens and the tests share them.
//
//   ChallengeRules::ReadPoints(stored)            challenge points as stored in a record, made safe:
//                                                 clamped into 0 ... 580 (the last class's minimum)
//   ChallengeRules::OpponentPoints(points, r)     trunc(r * 20 + points - 10), at least 0 (points read
//                                                 safely first): the opponent stands 10 below to 9 above
//   ChallengeRules::OpponentNameIndex(r)          trunc(r * 513), a nickname index 0 ... 512
//   ChallengeRules::OpponentType(r)               q = 100 r: 0 below 25, 1 below 50, 2 below 75, else 3
//   ChallengeRules::OpponentScore(cell, r)        trunc(base - r * spread), at least 0
//   ChallengeRules::RawGain(player, opponent)     the raw points of a win by d = player - opponent > 0:
//                                                 2d + 15 (d >= 11), + 10 (8-10), + 8 (6, 7), + 0 (d <= 5);
//                                                 0 when the player did not win
//   ChallengeRules::Season(type)                  the season of an opponent type: the type for 0 ... 3,
//                                                 spring (0) for any other value
// Draws from a generator (the shared one in the game), in the order the screens draw:
//   ChallengeRules::DrawOpponentPoints(points, random)   one draw: OpponentPoints
//   ChallengeRules::DrawOpponentNameIndex(random)        one draw: OpponentNameIndex
//   ChallengeRules::DrawOpponent(opponentPoints, random) two draws: the type, then the score of the
//                                                        CpuData cell of the opponent's class and type

#include "CpuData.h"

namespace engine {
class Random;
}

namespace ChallengeRules {

int ReadPoints(int stored);
int OpponentPoints(int playerPoints, double r);
unsigned int OpponentNameIndex(double r);
int OpponentType(double r);
int OpponentScore(const CpuInfo& cell, double r);
int RawGain(int playerScore, int opponentScore);
int Season(int type);

struct _tOpponentDraw {
    int type = 0;   // 0 ... 3
    int score = 0;  // the score the opponent reaches in the match
};

int DrawOpponentPoints(int playerPoints, engine::Random& random);
unsigned int DrawOpponentNameIndex(engine::Random& random);
_tOpponentDraw DrawOpponent(int opponentPoints, engine::Random& random);

}  // namespace ChallengeRules
