/*
 * Hands out sealed play seeds and judges the play records sent back for them. A seed is stored
 * first, which gives it its id, and then sealed over its fields and the player's uuid. A proof
 * passes the cheap checks in order (form, seed, seal, age, record, frame times, stored best), then
 * takes a replay place, then claims its seed; from there on a callback of the replay pool
 * concludes it. Both halves read the same clock and the same seal key.
 */
#include "ProofDesk.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include "FieldRules.h"
#include "RankCounts.h"
#include "XmlAnswer.h"

namespace {

// Goes into the derivation of the seal key. Every process that makes or checks seals must use the
// same text, or seals issued by one fail in another.
constexpr std::string_view kSealPurpose = "treeline play seed seal 1";

// Only mode 3 has start levels: 0, or 10, 20 and so on up to 90. A start of 15 is refused there,
// and 10 is refused in mode 0.
bool ValidStart(int mode, int64_t start) {
    if (mode != 3) return start == 0;
    return start == 0 || (start >= 10 && start <= 90 && start % 10 == 0);
}

// The URL alphabet of base64, with - and _ in place of + and /. Anything else gives -1, padding
// included, so the caller strips that first.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

bool IsSealText(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

ProofDesk::ProofDesk(const PasswordVault& vault, ProofStore& store, ReplayPool& pool, const _tSettings& settings)
    : m_vault(vault), m_store(store), m_pool(pool), m_settings(settings) {
    SealKey(m_vault, m_sealKey);
}

bool ProofDesk::SealKey(const PasswordVault& vault, std::array<uint8_t, 32>& key) {
    return vault.DeriveKey(kSealPurpose, key);
}

// Wall clock time rather than a steady clock, because the issue time is stored and compared later,
// perhaps by another process. A clock file that is missing or holds no number changes nothing.
int64_t ProofDesk::NowMs() const {
    int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    if (!m_settings.clockFile.empty()) {
        std::ifstream in(m_settings.clockFile);
        long long offset = 0;
        if (in >> offset) now += offset;
    }
    return now;
}

std::string ProofDesk::SealWith(const std::array<uint8_t, 32>& key, const std::string& uuid,
                                const ProofStore::_tSeed& seed) {
    // The bars keep neighbouring numbers apart: mode 1 with start 0 gives 1|0, not 10. Changing
    // the order or the fields invalidates the seals of seeds still in use.
    const std::string text = uuid + "|" + std::to_string(seed.mode) + "|" + std::to_string(seed.start) + "|" +
                             std::to_string(seed.id) + "|" + std::to_string(seed.value) + "|" +
                             std::to_string(seed.issued);
    unsigned char mac[32];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length) ||
        length != sizeof mac) {
        return "";
    }
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : mac) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

void ProofDesk::Refuse(_tAnswer& answer, const std::string& reason, const std::string& detail) {
    answer.status = 422;
    answer.body = XmlAnswer::ProofRefused(reason);
    answer.note = "proof refused: " + reason + (detail.empty() ? "" : ": " + detail);
}

void ProofDesk::Seed(int64_t player, const std::string& uuid, const FormBody& form, _tAnswer& answer) const {
    int64_t mode = 0, start = 0;
    if (!FieldRules::ParseCount(form.Get("mode"), RankCounts::kModes - 1, mode)) {
        answer = {400, "mode must be 0 to 3\n", "mode must be 0 to 3"};
        return;
    }
    if (form.Has("start") && (!FieldRules::ParseCount(form.Get("start"), 90, start) ||
                              !ValidStart(static_cast<int>(mode), start))) {
        answer = {400, "start must be 0, or 10 to 90 by tens in mode 3\n", "start malformed"};
        return;
    }
    ProofStore::_tSeed seed;
    seed.player = player;
    seed.mode = static_cast<int>(mode);
    seed.start = static_cast<int>(start);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed.value), sizeof seed.value) != 1) {
        answer = {500, "no random seed\n", "no random seed"};
        return;
    }
    seed.issued = NowMs();
    // AddSeed fills in seed.id, which the seal covers, so sealing has to wait until the seed is
    // stored.
    if (m_store.AddSeed(seed) != ProofStore::kOk) {
        answer = {503, "storage unavailable\n", "storage unavailable"};
        return;
    }
    const std::string seal = Seal(uuid, seed);
    answer.status = 200;
    answer.body = XmlAnswer::Seed(seed.id, seed.value, seed.issued, seed.issued + m_settings.seedLifetimeSeconds * 1000,
                                  seal);
    answer.note = "seed issued";
}

// Gathers six bits per character and emits a byte whenever eight are held. QUI gives the two bytes
// AB with two zero bits left over; QUJ leaves 01 and is refused. An empty text succeeds with an
// empty record, and after a failure bytes may hold a partial result.
bool ProofDesk::DecodeRecord(const std::string& sent, std::string& bytes) {
    bytes.clear();
    // Without padding, as agreed; padding sent anyway is read past.
    std::string_view text = sent;
    for (int i = 0; i < 2 && !text.empty() && text.back() == '='; ++i) text.remove_suffix(1);
    if (text.size() % 4 == 1) return false;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        int v = Base64Value(c);
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xff);
        }
    }
    // The bits left over must be zero (one way to write each record).
    return (bits & ((1u << held) - 1)) == 0;
}

// On a mismatch reason is the text for the client and why the detail for the log. The seed value
// is compared first, so a record of another seed is called malformed even when its mode differs
// too.
bool ProofDesk::Check(const PlayRecord& record, const ProofStore::_tSeed& seed, std::string& reason,
                      std::string& why) {
    if (record.seed != seed.value) {
        reason = "malformed record";
        why = "the record's seed is not the seed's";
        return false;
    }
    if (record.mode != seed.mode || record.startLevel != seed.start) {
        reason = "other mode";
        why = "the record's mode or start level is not the seed's";
        return false;
    }
    return true;
}

// Sums count times dt over the runs and compares the total with the time since the issue. 600
// frames of 0.02 s make 12 s: within 9000 ms they are refused, as the limit is then 11000 ms,
// while 10000 ms is just enough.
bool ProofDesk::Plausible(const PlayRecord& record, int64_t elapsedMs, std::string& why) const {
    double total = 0.0;
    for (const PlayRecord::_tRun& run : record.runs) {
        // Written as a negated comparison so that a NaN, for which every such comparison is false,
        // is refused as well.
        if (!(run.dt >= kMinFrameTime) || run.dt > PlayRecord::kMaxFrameTime) {
            why = "a frame time of " + std::to_string(run.dt) + " s";
            return false;
        }
        total += static_cast<double>(run.count) * static_cast<double>(run.dt);
    }
    if (total * 1000.0 > static_cast<double>(elapsedMs + kSlackMs)) {
        why = "frames of " + std::to_string(total) + " s within " + std::to_string(elapsedMs) + " ms";
        return false;
    }
    return true;
}

// A replay that did not finish is refused even when its score equals the claimed one. With 50
// claimed, a finished replay at 48 gives "replay reached 48".
std::string ProofDesk::Judge(const ReplayPool::_tOutcome& outcome, int64_t score) {
    if (!outcome.ok) return "replay failed";
    if (!outcome.finished || outcome.score != score) return "replay reached " + std::to_string(outcome.score);
    return "";
}

void ProofDesk::Prove(int64_t player, const std::string& uuid, StoreSession& session, const FormBody& form,
                      const Answered& done) const {
    _tAnswer answer;
    auto refuse400 = [&](const char* text) {
        answer = {400, std::string(text) + "\n", text};
        done(answer);
    };
    auto refuse = [&](const std::string& reason, const std::string& detail = "") {
        Refuse(answer, reason, detail);
        done(answer);
    };
    int64_t mode = 0, score = 0, seedId = 0;
    if (!FieldRules::ParseCount(form.Get("mode"), RankCounts::kModes - 1, mode)) {
        return refuse400("mode must be 0 to 3");
    }
    if (!FieldRules::ParseCount(form.Get("score"), RankCounts::MaxScore(static_cast<int>(mode)), score)) {
        return refuse400("score missing or outside the mode's range");
    }
    if (!FieldRules::ParseCount(form.Get("seed_id"), INT64_MAX, seedId) || seedId < 1) {
        return refuse400("seed_id missing or malformed");
    }
    const std::string& seal = form.Get("seal");
    if (!IsSealText(seal)) return refuse400("seal missing or malformed");
    ProofStore::_tProof proof;
    if (!form.Has("record") || !DecodeRecord(form.Get("record"), proof.record)) {
        return refuse400("record missing or not base64url");
    }

    // The seed: this player's, unused, sealed as issued, in time.
    ProofStore::Status found = m_store.FindSeed(seedId, player, proof.seed);
    // FindSeed sees unused seeds only, so a miss is looked up again among the used ones to tell a
    // reused seed from an unknown one. A storage failure in that second lookup must not pass for
    // an unknown seed.
    if (found == ProofStore::kNotFound) {
        ProofStore::Status used = m_store.WasUsed(seedId, player);
        if (used == ProofStore::kFailed) found = ProofStore::kFailed;
        if (used == ProofStore::kOk) return refuse("reused seed");
    }
    if (found == ProofStore::kFailed) {
        answer = {503, "storage unavailable\n", "storage unavailable"};
        return done(answer);
    }
    if (found == ProofStore::kNotFound) return refuse("unknown seed");
    if (!PasswordVault::Equal(Seal(uuid, proof.seed), seal)) {
        return refuse("unknown seed", "the seal does not match");
    }
    const int64_t now = NowMs();
    if (now - proof.seed.issued > m_settings.seedLifetimeSeconds * 1000) {
        return refuse("expired seed");
    }
    // Together with Check below, this makes form, seed and record agree on the mode, so the board
    // and the score range taken from the form are the right ones.
    if (mode != proof.seed.mode) return refuse("other mode", "the form's mode is not the seed's");

    // The record: well formed, of this seed, at a real display's pace.
    PlayRecord record;
    PlayRecord::Reason parsed = PlayRecord::Parse(reinterpret_cast<const uint8_t*>(proof.record.data()),
                                                  proof.record.size(), record);
    if (parsed != PlayRecord::kOk) {
        return refuse("malformed record", PlayRecord::ReasonName(parsed));
    }
    std::string reason, why;
    if (!Check(record, proof.seed, reason, why)) return refuse(reason, why);
    if (!Plausible(record, now - proof.seed.issued, why)) return refuse("implausible times", why);

    // The result it proves: the player's stored best on the board the game submits to.
    const int board = RankCounts::Board(static_cast<int>(mode), true);
    StoreSession::_tStanding best;
    StoreSession::Status own = session.Own(player, board, best);
    if (own == StoreSession::kFailed) {
        answer = {503, "storage unavailable\n", "storage unavailable"};
        return done(answer);
    }
    // A cheap test before a replay is spent. The best can still change while the replay runs, so
    // Conclude compares again before marking.
    if (own != StoreSession::kOk || best.score != score) return refuse("no such result");

    // The place in the queue is taken before the seed: a full queue then leaves the seed unused,
    // and a failed claim only has to give the place back.
    if (!m_pool.Reserve()) {
        answer = {503, "busy: too many proofs waiting; try again later\n", "busy: replay queue full",
                  kBusyRetrySeconds};
        return done(answer);
    }
    proof.board = board;
    proof.score = score;
    proof.proved = now;
    proof.outcome = "replaying";
    ProofStore::Status claimed = m_store.Claim(proof);
    if (claimed != ProofStore::kOk) {
        m_pool.Release();
        if (claimed == ProofStore::kExists) return refuse("reused seed");
        answer = {503, "storage unavailable\n", "storage unavailable"};
        return done(answer);
    }
    ProofStore& store = m_store;
    std::string bytes = proof.record;
    proof.record.clear();  // kept in the store
    // The callback can outlive this call, so it copies proof and done and touches neither session
    // nor the desk itself. It holds the store by reference, which must therefore outlive every
    // waiting replay.
    m_pool.Replay(std::move(bytes), [&store, proof, done](const ReplayPool::_tOutcome& outcome) {
        _tAnswer answer;
        if (outcome.stopped) {
            // Never replayed: the seed stays good for a proof to this or another instance.
            store.Unclaim(proof);
            answer = {503, "service stopping; try again later\n", "proof not replayed: service stopping",
                      kBusyRetrySeconds};
            return done(answer);
        }
        std::string reason = Judge(outcome, proof.score);
        bool marked = false;
        // The verdict is recorded before the client hears it, and the mark is requested only for
        // an empty reason. marked comes back false when the stored best is no longer this score.
        ProofStore::Status concluded =
            store.Conclude(proof, reason.empty() ? "verified" : reason, reason.empty(), marked);
        if (concluded != ProofStore::kOk) {
            answer = {503, "storage unavailable\n", "storage unavailable"};
        } else if (reason.empty() && !marked) {
            Refuse(answer, "no such result", "the result changed during the replay");
        } else if (!reason.empty()) {
            Refuse(answer, reason, outcome.ok ? "" : outcome.failure);
        } else {
            answer.body = XmlAnswer::ProofVerified(proof.score);
            answer.note = "proof verified";
        }
        done(answer);
    });
}
