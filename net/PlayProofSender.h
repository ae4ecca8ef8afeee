#pragma once
// PlayProofSender: sends the proof of a best (its play record and the seed ticket
// its game played) once the ranking service holds that best: right after its
// submission was accepted, or at a later submission round that finds nothing
// pending (a proof that could not go before: the service busy, no answer). The
// kept best comes from the keeper the game installs (BestPlayRecord). Its answer
// is logged at info level: "play proof: verified" or "play proof refused:
// REASON"; a proof verified or refused gives its ticket up (the keeper drops it,
// it is never sent again); busy or unanswered, it stays for the next round.
// Main thread only.
//
//   getInstance()                 the sender of the process
//   SetKeeper(source, drop)       where kept bests come from, and how a used ticket is dropped (empty: none)
//   AfterSubmission(kind)         the service holds the best of ranking kind 0 ... 3: send its proof when
//                                 the kept best has a ticket and its score is the one submitted
//   IsSending()                   a proof waits for its answer
//   LastOutcome(kind)             the last proof's outcome of the kind: "" none sent in this launch,
//                                 "verified", "refused: REASON", "busy", "no answer",
//                                 "not offered"
//   Forget()                      forget proofs in flight (their answers are ignored) and the outcomes

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayTicket.h"
#include "Singleton.h"

class PlayProofSender : public Singleton<PlayProofSender> {
public:
    struct _tBest {
        int score = 0;
        std::vector<uint8_t> record;  // the PlayRecord bytes
        PlayTicket ticket;
    };
    // The kept best of the kind with its ticket; false when there is none with a ticket.
    using Source = std::function<bool(int kind, _tBest& best)>;
    // The kind's kept best gives up the ticket of that id.
    using Drop = std::function<void(int kind, int64_t ticketId)>;

    void SetKeeper(Source source, Drop drop);
    void AfterSubmission(int kind);
    bool IsSending() const;
    std::string LastOutcome(int kind) const;
    void Forget();

private:
    static constexpr int kKinds = 4;

    Source m_source;
    Drop m_drop;
    bool m_sending[kKinds] = {};
    std::string m_outcome[kKinds];
    uint64_t m_generation = 0;
};
