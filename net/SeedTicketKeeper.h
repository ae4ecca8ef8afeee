#pragma once
// SeedTicketKeeper: holds play seeds the ranking service handed out, one ticket
// per ranked slot (mode 0 ... 3 with its start level: 0, or the Lv99 start level),
// fetched ahead so that a game start never waits for the service: the four modes'
// slots from the start, a Lv99 start level as soon as a game starts at it. A game
// start in a ranked mode takes the slot's ticket when one is held and still usable
// (PlaySeed), and the slot is fetched again for the next game. Without an account,
// offline, or against a service that does not offer seeds, it holds nothing and
// games seed themselves as always. A ticket is only given to a game of the account
// it was fetched for (one held for an account replaced since is dropped). Off until
// enabled. Main thread only.
//
//   getInstance()                 the keeper of the process
//   Enable(on)                    on: fetch and give tickets from now on (the game's launch);
//                                 off: neither, and everything held is dropped
//   IsEnabled()
//   KeepOnly(mode, start)         want that one slot only (the autoplay player plays one mode)
//   Keep(mode, start)             want that slot too (the Lv99 start level a retry plays), fetched at the
//                                 next Tick or Fill
//   Tick(dt)                      drop tickets no longer usable, fetch what is wanted and not held (a
//                                 failed fetch is tried again after a while of dt); every frame or so
//   Fill()                        fetch now what is wanted and not held, without waiting out a failure
//   Take(mode, start, ticket)     a usable held ticket for the slot, given away (the slot is fetched
//                                 again); false when none is held (the slot is wanted from now on)
//   Holds(mode, start)            a usable ticket is held for the slot
//   IsFetching(mode, start)       a request for the slot waits for its answer
//   Forget()                      drop every ticket and forget requests in flight (their answers are
//                                 ignored): a new launch, or the HTTP client dropped its requests

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "PlayTicket.h"
#include "Singleton.h"

class SeedTicketKeeper : public Singleton<SeedTicketKeeper> {
public:
    static constexpr float kRetryAfterFailure = 30.0f;   // seconds
    static constexpr float kRetryAfterRefusal = 300.0f;  // seconds

    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    void KeepOnly(int mode, int start);
    void Keep(int mode, int start);
    void Tick(float dt);
    void Fill();
    bool Take(int mode, int start, PlayTicket& ticket);
    bool Holds(int mode, int start) const;
    bool IsFetching(int mode, int start) const;
    void Forget();

private:
    struct _tSlot {
        bool held = false;
        PlayTicket ticket;
        std::string account;  // the uuid the ticket was fetched for
        bool fetching = false;
        float wait = 0.0f;  // seconds before a failed slot is fetched again
    };
    using Key = std::pair<int, int>;

    void KeepDefaultSlots();
    void Fetch(const Key& key, _tSlot& slot);
    void DropUnusable();

    bool m_enabled = false;
    uint64_t m_generation = 0;  // answers of an earlier generation are ignored
    std::map<Key, _tSlot> m_slots;
};
