#pragma once
// The start levels of the Lv99 mode: a game starts at level 0 or at a checkpoint
// already reached (10, 20, ... 90; the highest is stored in the settings record),
// and a retry starts again from the last multiple of ten reached.
//
//   Lv99StartLevel::kLastCheckpoint        90: level 100 (the clear) is no checkpoint
//   NormaliseCheckpoint(stored)            a stored value read as the largest multiple of ten at or below
//                                          it within 0 ... 90 (a damaged record plays on)
//   Parse(text, checkpoint, level, error)  a start level given as text: true with level when it is 0 or a
//                                          multiple of ten up to checkpoint; else false with a message that
//                                          names the allowed levels
//   Allowed(checkpoint)                    "0, 10, 20" - the allowed start levels, as the message names them
//   RetryLevel(level, startLevel)          where a retry starts: the smaller of 90 and the larger of
//                                          (level / 10) * 10 and the game's start level

#include <string>

namespace Lv99StartLevel {

constexpr int kLastCheckpoint = 90;

int NormaliseCheckpoint(int stored);
bool Parse(const std::string& text, int checkpoint, int& level, std::string& error);
std::string Allowed(int checkpoint);
int RetryLevel(int level, int startLevel);

}  // namespace Lv99StartLevel
