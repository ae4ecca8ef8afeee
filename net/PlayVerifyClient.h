#pragma once
// PlayVerifyClient: the ranking service's two requests of verified scores, beside
// the ranking protocol, to the same service address (TrindleNetInterfaceEngine's):
// a play seed for the next game of a ranked mode, and the proof of a best (its
// play record) after the best's submission was accepted. Both are form POSTs with
// the account (DB_Login) and XML answers; the answers run their call-backs on the
// main thread, once. A service that answers 404 to either does not offer them:
// neither is sent again for the rest of the launch. Main thread only.
//
//   RequestSeed(mode, start, done)       queue a seed request; false (done never runs) without an
//                                        account, a service address, an HTTP client, or once not offered
//   SendProof(mode, score, ticket, record, done)   queue a proof (record: the PlayRecord bytes, sent as
//                                        base64url without padding); false as above
//   IsOffered()                          no 404 seen in this launch
//   ResetLaunch()                        forget the 404 (a new launch)
//   ParseSeed(body, mode, start, now, ticket)   a seed answer into a ticket (usable until, by WallClock
//                                        seconds now, the seed's lifetime less a reserve for the game)
//   ParseProof(status, body, answer)     a proof answer's outcome
//   Base64Url(data, size)                base64url without padding
//
// Seed outcomes: kTicket (200 with a whole answer), kAbsent (404), kRefused (401, 400,
// 429: not worth asking again soon), kFailed (no answer, another status, a malformed one).
// Proof outcomes: kVerified (200 with <verified>1), kRefused (422 with its reason; 401, 400),
// kBusy (503), kFailed (no answer, another status), kAbsent (404).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayTicket.h"

class PlayVerifyClient {
public:
    enum class SeedOutcome { kTicket, kAbsent, kRefused, kFailed };
    enum class ProofOutcome { kVerified, kRefused, kBusy, kFailed, kAbsent };

    struct _tProofAnswer {
        ProofOutcome outcome = ProofOutcome::kFailed;
        std::string reason;  // the service's reason code with kRefused ("unknown seed", ...)
        long status = 0;     // the HTTP status, 0 when no answer arrived
    };

    using SeedDone = std::function<void(SeedOutcome outcome, const PlayTicket& ticket)>;
    using ProofDone = std::function<void(const _tProofAnswer& answer)>;

    PlayVerifyClient() = delete;

    static bool RequestSeed(int mode, int start, SeedDone done);
    static bool SendProof(int mode, int64_t score, const PlayTicket& ticket,
                          const std::vector<uint8_t>& record, ProofDone done);
    static bool IsOffered();
    static void ResetLaunch();

    static bool ParseSeed(const std::string& body, int mode, int start, int64_t now, PlayTicket& ticket);
    static void ParseProof(long status, const std::string& body, _tProofAnswer& answer);
    static std::string Base64Url(const uint8_t* data, size_t size);
};
