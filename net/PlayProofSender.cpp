/*
 * Follows an accepted score with the proof of the game that made it. AfterSubmission takes the
 * kept best from the installed source, compares it with the submitted score and hands it to
 * PlayVerifyClient; the callback records the outcome and has a used ticket dropped. One proof per
 * kind can be in flight. SetKeeper has to come first, as nothing is sent without a source.
 */
#include "PlayProofSender.h"

#include "DataRankingManager.h"
#include "PlayVerifyClient.h"
#include "engine/base/Log.h"

void PlayProofSender::SetKeeper(Source source, Drop drop) {
    m_source = std::move(source);
    m_drop = std::move(drop);
}

bool PlayProofSender::IsSending() const {
    for (bool sending : m_sending) {
        if (sending) return true;
    }
    return false;
}

std::string PlayProofSender::LastOutcome(int kind) const {
    return kind >= 0 && kind < kKinds ? m_outcome[kind] : std::string();
}

void PlayProofSender::Forget() {
    // Answers still on their way carry the old number and return before touching any state. The
    // flags can therefore be cleared now, and an old answer cannot mark a newer proof as finished.
    ++m_generation;
    for (int k = 0; k < kKinds; ++k) {
        m_sending[k] = false;
        m_outcome[k].clear();
    }
}

void PlayProofSender::AfterSubmission(int kind) {
    if (kind < 0 || kind >= kKinds || m_sending[kind] || !m_source) return;
    _tBest best;
    if (!m_source(kind, best) || best.ticket.mode != kind) return;
    long submitted = 0;
    std::string key;
    if (!DataRankingManager::getInstance()->GetSubmitScore(static_cast<DataRankingManager::Kind>(kind),
                                                           submitted, key) ||
        submitted != best.score) {
        return;  // the kept record is not the best the service holds
    }
    // Copied now, because the member may have moved on by the time the answer comes.
    const uint64_t generation = m_generation;
    const int64_t ticketId = best.ticket.id;
    // False when nothing was sent, which leaves the kind free for a later round.
    m_sending[kind] = PlayVerifyClient::SendProof(
        kind, best.score, best.ticket, best.record,
        [this, kind, ticketId, generation](const PlayVerifyClient::_tProofAnswer& answer) {
            if (generation != m_generation) return;
            m_sending[kind] = false;
            bool used = false;
            switch (answer.outcome) {
                case PlayVerifyClient::ProofOutcome::kVerified:
                    engine::log("play proof: verified");
                    m_outcome[kind] = "verified";
                    used = true;
                    break;
                case PlayVerifyClient::ProofOutcome::kRefused:
                    engine::log("play proof refused: %s", answer.reason.c_str());
                    m_outcome[kind] = "refused: " + answer.reason;
                    used = true;
                    break;
                case PlayVerifyClient::ProofOutcome::kBusy:
                    engine::log("play proof: the service is busy; sent again with the next submission round");
                    m_outcome[kind] = "busy";
                    break;
                case PlayVerifyClient::ProofOutcome::kAbsent:
                    m_outcome[kind] = "not offered";
                    break;
                case PlayVerifyClient::ProofOutcome::kFailed:
                    engine::log(
                        "play proof: no answer (status %ld); sent again with the next submission round",
                        answer.status);
                    m_outcome[kind] = "no answer";
                    break;
            }
            // The id goes along so that the keeper can tell this ticket from a newer one kept in
            // the meantime.
            if (used && m_drop) m_drop(kind, ticketId);
        });
}
