/*
 * Keeps a map of wanted slots, keyed by mode and start level, each empty, being fetched or holding
 * a ticket. Tick and Fill first drop tickets that cannot be used and then fetch for the empty
 * slots; Take gives a ticket away and at once asks for the next. Answers arrive later in Fetch's
 * call-back, which finds its slot again by generation and key.
 */
#include "SeedTicketKeeper.h"

#include "DB_Login.h"
#include "PlayVerifyClient.h"
#include "WallClock.h"
#include "engine/base/Log.h"

void SeedTicketKeeper::KeepDefaultSlots() {
    for (int mode = 0; mode < 4; ++mode) m_slots.emplace(Key(mode, 0), _tSlot());
}

void SeedTicketKeeper::Enable(bool on) {
    if (on == m_enabled) return;
    // Forget must come before the slots are rebuilt: after off and on again the same keys exist,
    // and only the raised generation keeps an old answer out of the new slots.
    Forget();
    m_enabled = on;
    m_slots.clear();
    if (on) KeepDefaultSlots();
}

void SeedTicketKeeper::KeepOnly(int mode, int start) {
    // An answer in flight for a slot removed here finds no key in Fetch's call-back and is
    // ignored.
    m_slots.clear();
    if (PlayTicket::ValidSlot(mode, start)) m_slots.emplace(Key(mode, start), _tSlot());
}

void SeedTicketKeeper::Keep(int mode, int start) {
    // emplace leaves an existing slot as it is, so a held ticket or a running wait survives a
    // repeated call.
    if (m_enabled && PlayTicket::ValidSlot(mode, start)) m_slots.emplace(Key(mode, start), _tSlot());
}

namespace {
std::string CurrentAccount() {
    std::string uuid;
    DB_Login::getInstance()->GetUUID(uuid);
    return uuid;
}
}  // namespace

void SeedTicketKeeper::Forget() {
    ++m_generation;
    // The slots stay wanted; with fetching false and wait 0 the next Tick asks for each again.
    for (auto& [key, slot] : m_slots) slot = _tSlot();
}

void SeedTicketKeeper::DropUnusable() {
    const int64_t now = WallClock::Now();
    const std::string account = CurrentAccount();
    for (auto& [key, slot] : m_slots) {
        if (slot.held && (!slot.ticket.IsUsable(now) || slot.account != account)) {
            engine::logDebug("play seed %lld (mode %d start %d): too old or another account's, dropped",
                             static_cast<long long>(slot.ticket.id), key.first, key.second);
            slot.held = false;
            slot.ticket = PlayTicket();
        }
    }
}

void SeedTicketKeeper::Fetch(const Key& key, _tSlot& slot) {
    if (slot.held || slot.fetching || !PlayVerifyClient::IsOffered()) return;
    const uint64_t generation = m_generation;
    // Noted when asking, not when the answer comes: if the account changes in between,
    // DropUnusable sees the mismatch and drops the ticket.
    const std::string account = CurrentAccount();
    // False when nothing was queued; the slot then stays free to ask at the next Tick.
    slot.fetching = PlayVerifyClient::RequestSeed(
        key.first, key.second,
        [this, key, generation, account](PlayVerifyClient::SeedOutcome outcome, const PlayTicket& t) {
            if (generation != m_generation) return;
            auto found = m_slots.find(key);
            if (found == m_slots.end()) return;
            _tSlot& s = found->second;
            s.fetching = false;
            if (outcome == PlayVerifyClient::SeedOutcome::kTicket) {
                s.held = true;
                s.ticket = t;
                s.account = account;
                s.wait = 0.0f;
            } else {
                s.wait = outcome == PlayVerifyClient::SeedOutcome::kRefused ? kRetryAfterRefusal
                                                                            : kRetryAfterFailure;
            }
        });
}

void SeedTicketKeeper::Tick(float dt) {
    if (!m_enabled) return;
    DropUnusable();
    for (auto& [key, slot] : m_slots) {
        if (slot.held || slot.fetching) continue;
        // A failed slot waits 30 seconds: at dt 0.5 the 60th Tick brings wait to 0 and fetches in
        // the same call.
        if (slot.wait > 0.0f) {
            slot.wait -= dt;
            if (slot.wait > 0.0f) continue;
        }
        Fetch(key, slot);
    }
}

void SeedTicketKeeper::Fill() {
    if (!m_enabled) return;
    DropUnusable();
    for (auto& [key, slot] : m_slots) {
        slot.wait = 0.0f;
        Fetch(key, slot);
    }
}

bool SeedTicketKeeper::Take(int mode, int start, PlayTicket& ticket) {
    if (!m_enabled || !PlayTicket::ValidSlot(mode, start)) return false;
    DropUnusable();
    const Key key(mode, start);
    // Creates the slot when it is missing, so a first game at a new start level gets no ticket but
    // the next one can.
    _tSlot& slot = m_slots[key];  // wanted from now on
    bool taken = false;
    if (slot.held) {
        ticket = slot.ticket;
        slot.held = false;
        slot.ticket = PlayTicket();
        taken = true;
        engine::logDebug("play seed %lld: the game of mode %d start %d plays it",
                         static_cast<long long>(ticket.id), mode, start);
    }
    slot.wait = 0.0f;
    Fetch(key, slot);  // the next game's
    return taken;
}

bool SeedTicketKeeper::Holds(int mode, int start) const {
    auto found = m_slots.find(Key(mode, start));
    // Repeats the tests of DropUnusable, since a ticket may have expired since the last Tick and a
    // const method cannot drop it.
    return found != m_slots.end() && found->second.held && found->second.ticket.IsUsable(WallClock::Now()) &&
           found->second.account == CurrentAccount();
}

bool SeedTicketKeeper::IsFetching(int mode, int start) const {
    auto found = m_slots.find(Key(mode, start));
    return found != m_slots.end() && found->second.fetching;
}
