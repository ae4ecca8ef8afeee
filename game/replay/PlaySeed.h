#pragma once
// PlaySeed: where a game's seed comes from. Each game (each retry too) takes one
// fresh seed and seeds its own generator with it once; nothing else draws from
// that generator. Main thread only.
//
//   NewGameSeed()          the seed given by SetNextGameSeed, once; else, while the shared
//                          generator has made no draw since it was seeded, that seed (so a
//                          launch with a fixed seed plays the courses it always played), else
//                          one draw of the shared generator
//   NewGameSeed(mode, start)   a game of a scene mode (and its Lv99 start level): the seed given by
//                          SetNextGameSeed, once; else, in a ranked mode (0 ... 3), the seed of the
//                          ticket the service handed out for it (SeedTicketKeeper), noted as the
//                          game's ticket; else as NewGameSeed()
//   SetNextGameSeed(s)     the next game plays seed s (a replay; a seed handed out by a service)
//   ClearNextGameSeed()    forget a seed set and not yet taken
//   TicketOf(mode, start, seed, ticket)   the ticket a game of that mode, start level and seed took
//                          (one of the last games'); false when that game took none

#include <cstdint>

#include "PlayTicket.h"

namespace PlaySeed {

uint32_t NewGameSeed();
uint32_t NewGameSeed(int mode, int startLevel);
void SetNextGameSeed(uint32_t seed);
void ClearNextGameSeed();
bool TicketOf(int mode, int startLevel, uint32_t seed, PlayTicket& ticket);

}  // namespace PlaySeed
