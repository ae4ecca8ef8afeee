#pragma once
// Verified scores: the play seeds the service hands out and the proofs it
// checks. A client asks for a seed before a game; after its best's submission
// it sends the game's play record, which the service replays (ReplayPool) and,
// when the replay reaches the submitted score, marks that result verified.
//
//   ProofDesk(vault, store, pool, settings)
//   desk.Seed(player, uuid, form, answer)          mode, start in: a new seed, sealed (or a refusal)
//   desk.Prove(player, uuid, session, form, done)  mode, score, seed_id, seal, record in; done(answer) once:
//                                                  at once for a refusal before the replay, else from a
//                                                  replay thread (the caller's thread never waits for it)
//   desk.VerifiedLists()                           the lists answer verified results only (--lists verified)
//   desk.Store()                                   the proofs' store (lists over verified results)
//   desk.Seal(uuid, seed)                          the seal of a seed: 64 lowercase hex digits
//   ProofDesk::SealKey(vault, key) / SealWith(key, uuid, seed)   the same from the secret (load tools)
//   desk.Plausible(record, elapsedMs, why)         whether a record's frame times are a real display's,
//                                                  within the time since its seed was issued
//   ProofDesk::Check(record, seed, why)            the record belongs to the seed (value, mode, start)
//   desk.NowMs()                                   the clock of seeds: unix milliseconds (see clockFile)
//
// Refusals (422, <reason> and the log's outcome "proof refused: REASON"):
// "unknown seed", "reused seed", "expired seed", "other mode", "malformed
// record", "implausible times", "no such result", "replay reached N", "replay
// failed". A seed is used by the first proof that gets as far as the replay:
// refusals before it leave the seed as it was.
//
// Frame times: none shorter than kMinFrameTime (a 480 Hz display, with room
// for its jitter) nor longer than PlayRecord::kMaxFrameTime; together not
// longer than the time since the seed was issued plus kSlackMs.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "FormBody.h"
#include "PasswordVault.h"
#include "PlayRecord.h"
#include "ProofStore.h"
#include "ReplayPool.h"
#include "StoreSession.h"

class ProofDesk {
public:
    static constexpr float kMinFrameTime = 1.0f / 500.0f;
    static constexpr int64_t kSlackMs = 2000;
    static constexpr int kBusyRetrySeconds = 2;

    struct _tSettings {
        bool verifiedLists = false;
        int64_t seedLifetimeSeconds = 7200;
        // A file holding milliseconds added to the clock of seeds, read at every
        // seed and proof ("" for none): a test's clock.
        std::string clockFile;
    };
    struct _tAnswer {
        int status = 200;
        std::string body;
        std::string note;
        int retryAfterSeconds = 0;
    };
    using Answered = std::function<void(_tAnswer& answer)>;

    ProofDesk(const PasswordVault& vault, ProofStore& store, ReplayPool& pool, const _tSettings& settings);

    void Seed(int64_t player, const std::string& uuid, const FormBody& form, _tAnswer& answer) const;
    void Prove(int64_t player, const std::string& uuid, StoreSession& session, const FormBody& form,
               const Answered& done) const;
    bool VerifiedLists() const { return m_settings.verifiedLists; }
    ProofStore& Store() const { return m_store; }
    std::string Seal(const std::string& uuid, const ProofStore::_tSeed& seed) const {
        return SealWith(m_sealKey, uuid, seed);
    }
    static bool SealKey(const PasswordVault& vault, std::array<uint8_t, 32>& key);
    static std::string SealWith(const std::array<uint8_t, 32>& key, const std::string& uuid,
                                const ProofStore::_tSeed& seed);
    bool Plausible(const PlayRecord& record, int64_t elapsedMs, std::string& why) const;
    static bool Check(const PlayRecord& record, const ProofStore::_tSeed& seed, std::string& reason,
                      std::string& why);
    int64_t NowMs() const;

    // The outcome of a replay for a proof of score: "" when it verifies, else the reason.
    static std::string Judge(const ReplayPool::_tOutcome& outcome, int64_t score);
    static bool DecodeRecord(const std::string& text, std::string& bytes);

private:
    static void Refuse(_tAnswer& answer, const std::string& reason, const std::string& detail = "");

    const PasswordVault& m_vault;
    ProofStore& m_store;
    ReplayPool& m_pool;
    _tSettings m_settings;
    std::array<uint8_t, 32> m_sealKey{};
};
