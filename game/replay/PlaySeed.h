#pragma once
// PlaySeed: where a game's seed comes from. Each game (each retry too) takes one
// fresh seed and seeds its own generator with it once; nothing else draws from
// that generator. Main thread only.
//
//   NewGameSeed()          the seed given by SetNextGameSeed, once; else, while the shared
//                          generator has made no draw since it was seeded, that seed (so a
//                          launch with a fixed seed plays the courses it always played), else
//                          one draw of the shared generator
//   SetNextGameSeed(s)     the next game plays seed s (a replay; a seed handed out by a service)
//   ClearNextGameSeed()    forget a seed set and not yet taken

#include <cstdint>

namespace PlaySeed {

uint32_t NewGameSeed();
void SetNextGameSeed(uint32_t seed);
void ClearNextGameSeed();

}  // namespace PlaySeed
