/*
 * Starts the ranking service's operations, with one request record for each kind of operation. A
 * start resets the record, fills in the account and parameters, sets a call-back and hands the
 * record to TrindleNetDispatcher. Progress goes from 0 (idle) to 1 (queued) and, in the call-back,
 * to 2 (answered); the tasks poll it together with the result. Starts return 1 when queued and 0
 * when refused, and Login adds 2 and 3 for a missing account. Records and call-backs are tied by
 * reference, so a record must outlive its request.
 */
#include "TrindleNetHelper.h"

#include <cstdint>

#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "NameRules.h"
#include "DB_Ranking.h"
#include "TrindleNetDispatcher.h"
#include "engine/base/Log.h"

namespace {

const int32_t kTimeoutSeconds = 10;

// Refuses (false) while the record's request is queued; otherwise resets it.
template <class Info>
bool Restart(Info& info) {
    // A queued request still uses the record, so overwriting it now would mix two requests.
    if (info.progress == 1) return false;
    info.succeed = false;
    info.progress = 0;
    info.timeout = kTimeoutSeconds;
    info.result = 0;
    return true;
}

bool IsRankingKind(long kind) {
    return kind >= 0 && kind < 4;
}

// uuid and password of the account; false when either is missing.
bool Account(std::string& uuid, std::string& password) {
    DB_Login* login = DB_Login::getInstance();
    // The password is not read when the uuid is missing, so uuid may be filled although the result
    // is false.
    return login->GetUUID(uuid) && login->GetPassword(password);
}

// Reads the UTF-8 sequence at text[i] into cp and moves i past it; false for a
// byte that starts no sequence, or a sequence cut short.
bool NextCodePoint(const std::string& text, size_t& i, uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    if (lead < 0x80) {
        length = 1;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
    }
    // Length stays 0 for a stray continuation byte or a lead of 0xf8 and above. A three-byte lead
    // at index 4 of a 6-byte text is cut short, since 4 + 3 is more than 6.
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the payload bits of the lead: for length 3, 0x7f >> 3 is 0x0f, so 0xe3 gives
    // 3.
    cp = length == 1 ? lead : lead & (0x7fu >> length);
    // Each further byte adds six bits: e3 81 82 goes from 3 to 0xc1 and then to 0x3042.
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
    i += length;
    return true;
}

}  // namespace

// Frees the records whose call-back will no longer come; left at 1, they would make Restart refuse
// each later request. Records already answered keep progress 2 and their result.
void TrindleNetHelper::ForgetRequests() {
    auto idle = [](auto& info) {
        if (info.progress == 1) info.progress = 0;
    };
    idle(m_loginInfo);
    idle(m_registerInfo);
    idle(m_rankingInfo);
    idle(m_myRankingInfo);
    idle(m_scoreInfo);
    idle(m_onlyRankInfo);
}

bool TrindleNetHelper::IsBlankName(const std::string& name) {
    size_t i = 0;
    uint32_t cp = 0;
    while (i < name.size()) {
        // Bytes that cannot be decoded count as not blank, so such a name is accepted here; an
        // empty name is blank.
        if (!NextCodePoint(name, i, cp) || NameRules::IsVisible(cp)) return false;
    }
    return true;
}

// Returns 1 when queued and 0 when refused. Without a full account nothing is sent: 3 means a
// usable player name is stored, 2 that there is none.
int TrindleNetHelper::Login() {
    if (!Restart(m_loginInfo)) return 0;
    m_loginInfo.uuid.clear();
    m_loginInfo.password.clear();
    m_loginInfo.name.clear();
    if (!Account(m_loginInfo.uuid, m_loginInfo.password)) {
        std::string name;
        return DB_Player::getInstance()->GetPlayerName(name) && !IsBlankName(name) ? 3 : 2;
    }
    TrindleNetInterface::_loginInfo& info = m_loginInfo;
    // Progress is set last, so a task that sees 2 finds the name already saved.
    info.callback = [&info](bool ok) {
        if (ok) {
            engine::log("WEB API : LOGIN : SUCCESS");
            DB_Player::getInstance()->SetPlayerName(info.name);
            DB_Player::getInstance()->SavePlayerName();
        } else {
            engine::log("WEB API : LOGIN : FAIL");
        }
        info.progress = 2;
    };
    if (!TrindleNetDispatcher::getInstance()->Login(info)) return 0;
    // Set only once the dispatcher has accepted the request; after a refusal progress stays 0 and
    // the next start is not blocked.
    info.progress = 1;
    return 1;
}

// Needs no account, only a name with something visible in it. A stored uuid is sent along, and the
// answer brings the password.
int TrindleNetHelper::Register(const std::string& name) {
    if (!Restart(m_registerInfo)) return 0;
    if (IsBlankName(name)) return 0;
    TrindleNetInterface::_registerInfo& info = m_registerInfo;
    info.name = name;
    info.password.clear();
    info.uuid.clear();
    DB_Login::getInstance()->GetUUID(info.uuid);
    // The lambda is mutable because it changes its own flag fresh, which marks that the retry
    // under a new uuid was used.
    info.callback = [&info, fresh = false](bool ok) mutable {
        if (!ok && info.result == 3) {
            // The uuid already has an account, which this installation cannot
            // sign in to (its password was lost with the save files, or the
            // answer that carried it never arrived): the service never hands
            // out a known uuid's account again. Register a new account under a
            // fresh uuid instead, once; it is saved with the password.
            info.result = 2;
            if (!fresh) {
                fresh = true;
                engine::log("WEB API : REGISTER : UUID IN USE, REGISTERING A NEW ONE");
                info.uuid = DB_Login::NewUUID();
                DB_Login::getInstance()->SetUUID(info.uuid);
                info.password.clear();
                // Clears the first answer as Restart would, but leaves progress at 1, so the
                // waiting task sees one long request and not a failure followed by a second one.
                info.succeed = false;
                info.result = 0;
                if (TrindleNetDispatcher::getInstance()->Register(info)) return;  // this call-back runs again
                // The retry could not be queued: go on into the failure branch below and end with
                // progress 2.
                info.result = 2;
            }
        }
        if (ok) {
            engine::log("WEB API : REGISTER : SUCCESS");
            DB_Login* login = DB_Login::getInstance();
            // The password must be in place before progress becomes 2, because RegisterWebAPI then
            // makes the submit keys again. The uuid is saved with it, as the two are only valid
            // together.
            login->SetPassword(info.password);
            login->SavePassword();
            login->SaveUUID();
            DB_Player::getInstance()->SetPlayerName(info.name);
            DB_Player::getInstance()->SavePlayerName();
            // The own ranks and the lists cached so far were those of the account
            // before, not this one's: the ranks are gone, each list is asked for
            // again when next shown.
            DB_Player::getInstance()->ForgetPlayerRankings();
            for (int k = 0; k < 4; ++k) {
                auto kind = static_cast<DataRankingManager::Kind>(k);
                DB_Ranking::getInstance()->SetNeedLoadRanking(true, kind);
                DB_MyRanking::getInstance()->SetNeedLoadRanking(true, kind);
            }
        } else {
            // With the tried name stored, a later Login without an account answers 3 instead of 2.
            DB_Player::getInstance()->SetPlayerName(info.name);
            DB_Player::getInstance()->SavePlayerName();
            engine::log("WEB API : REGISTER : FAIL");
        }
        info.progress = 2;
    };
    if (!TrindleNetDispatcher::getInstance()->Register(info)) return 0;
    info.progress = 1;
    return 1;
}

int TrindleNetHelper::Ranking(long kind, bool reverse) {
    if (!Restart(m_rankingInfo)) return 0;
    TrindleNetInterface::_rankingInfo& info = m_rankingInfo;
    // Kind 4 or a missing account ends here with progress 0, so a corrected call can follow at
    // once.
    if (!IsRankingKind(kind) || !Account(info.uuid, info.password)) return 0;
    info.kind = kind;
    info.reverse = reverse;
    info.callback = [&info](bool ok) {
        // The kind is still that of this request, since Restart lets no other start change the
        // record while it is queued.
        engine::log(ok ? "WEB API : RANKING(%ld) : SUCCESS" : "WEB API : RANKING(%ld) : FAIL",
                    static_cast<long>(info.kind));
        info.progress = 2;
    };
    if (!TrindleNetDispatcher::getInstance()->Ranking(info)) return 0;
    info.progress = 1;
    return 1;
}

// Works as Ranking does but on its own record, so both lists can be under way at the same time.
int TrindleNetHelper::MyRanking(long kind, bool reverse) {
    if (!Restart(m_myRankingInfo)) return 0;
    TrindleNetInterface::_rankingInfo& info = m_myRankingInfo;
    if (!IsRankingKind(kind) || !Account(info.uuid, info.password)) return 0;
    info.kind = kind;
    info.reverse = reverse;
    info.callback = [&info](bool ok) {
        engine::log(ok ? "WEB API : MY RANKING(%ld) : SUCCESS" : "WEB API : MY RANKING(%ld) : FAIL",
                    static_cast<long>(info.kind));
        info.progress = 2;
    };
    if (!TrindleNetDispatcher::getInstance()->MyRanking(info)) return 0;
    info.progress = 1;
    return 1;
}

int TrindleNetHelper::SubmitScore(long score, long kind, std::string& key, bool reverse) {
    if (!Restart(m_scoreInfo)) return 0;
    TrindleNetInterface::_scoreInfo& info = m_scoreInfo;
    // Without a submit key the score is not sent; the test comes before the account is read into
    // the record.
    if (!IsRankingKind(kind) || key.empty() || !Account(info.uuid, info.password)) return 0;
    info.score = score;
    info.kind = kind;
    info.key = key;
    info.reverse = reverse;
    info.callback = [&info](bool ok) {
        engine::log(ok ? "WEB API : SUBMIT SCORE(%ld) : SUCCESS" : "WEB API : SUBMIT SCORE(%ld) : FAIL",
                    static_cast<long>(info.kind));
        info.progress = 2;
    };
    if (!TrindleNetDispatcher::getInstance()->SubmitScore(info)) return 0;
    info.progress = 1;
    return 1;
}

// Asks for the rank alone, on a record of its own, so it neither blocks nor disturbs a list
// download or a submission.
int TrindleNetHelper::OnlyRank(long kind, bool reverse) {
    if (!Restart(m_onlyRankInfo)) return 0;
    TrindleNetInterface::_onlyRankInfo& info = m_onlyRankInfo;
    if (!IsRankingKind(kind) || !Account(info.uuid, info.password)) return 0;
    info.kind = kind;
    info.reverse = reverse;
    info.callback = [&info](bool ok) {
        engine::log(ok ? "WEB API : ONLY RANK(%ld) : SUCCESS" : "WEB API : ONLY RANK(%ld) : FAIL",
                    static_cast<long>(info.kind));
        info.progress = 2;
    };
    if (!TrindleNetDispatcher::getInstance()->OnlyRank(info)) return 0;
    info.progress = 1;
    return 1;
}
