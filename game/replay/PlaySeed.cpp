/*
 * Picks the seed for a new game, trying a seed set in advance, then a ticket from the keeper, then
 * the shared generator. Tickets taken go into a short list, which TicketOf searches to match a
 * finished game's seed back to its ticket. The pending seed and the list are plain statics with no
 * locking, so all calls belong on one thread.
 */
#include "PlaySeed.h"

#include <deque>

#include "SeedTicketKeeper.h"
#include "engine/base/Random.h"

namespace {
bool s_hasNext = false;
uint32_t s_next = 0;

// The tickets the last games took, newest last: a game's best is kept after it ends.
constexpr size_t kTakenKept = 8;
std::deque<PlayTicket>& Taken() {
    static std::deque<PlayTicket> s_taken;
    return s_taken;
}
}  // namespace

namespace PlaySeed {

uint32_t NewGameSeed() {
    if (s_hasNext) {
        s_hasNext = false;
        return s_next;
    }
    engine::Random& shared = engine::Random::shared();
    if (shared.drawsSinceSeed() == 0) {
        const uint32_t seed = shared.lastSeed();
        shared.next();  // the next game gets a seed of its own
        return seed;
    }
    return shared.next();
}

uint32_t NewGameSeed(int mode, int startLevel) {
    // A pending seed goes first, so a replay neither uses up a ticket nor pushes one out of the
    // list.
    if (s_hasNext) return NewGameSeed();
    PlayTicket ticket;
    if (PlayTicket::ValidSlot(mode, startLevel) &&
        SeedTicketKeeper::getInstance()->Take(mode, startLevel, ticket)) {
        std::deque<PlayTicket>& taken = Taken();
        // With eight held, a ninth push drops the oldest, and TicketOf then answers false for that
        // game.
        taken.push_back(ticket);
        while (taken.size() > kTakenKept) taken.pop_front();
        return ticket.seed;
    }
    return NewGameSeed();
}

void SetNextGameSeed(uint32_t seed) {
    s_hasNext = true;
    s_next = seed;
}

void ClearNextGameSeed() {
    s_hasNext = false;
}

bool TicketOf(int mode, int startLevel, uint32_t seed, PlayTicket& ticket) {
    const std::deque<PlayTicket>& taken = Taken();
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (it->mode == mode && it->start == startLevel && it->seed == seed) {
            ticket = *it;
            return true;
        }
    }
    return false;
}

}  // namespace PlaySeed
