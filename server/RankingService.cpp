/*
 * Answers the requests of the ranking service: it picks a handler by path, parses the form, and
 * lets the handler fill a reply or take over the answer function. Handlers that work on a board go
 * through ReadBoard, which settles store, board and account; the others that need an account call
 * Authenticate directly. A submitted result and a proof may be answered later and from another
 * thread, so their handlers answer themselves, while Handle sends the reply of the others. Each
 * request is to be answered exactly once.
 */
#include "RankingService.h"

#include <cctype>

#include "FieldRules.h"
#include "ProofDesk.h"
#include "RankCounts.h"
#include "SubmitKey.h"
#include "XmlAnswer.h"

namespace {

// The result format of each ranking, as the game makes its keys: whole numbers.
constexpr int kResultFormat[RankCounts::kModes] = {0, 0, 0, 0};

// The player id of an anonymous request: no account has it (ids start at 1).
constexpr int64_t kNobody = 0;

// Ignores parameters and letter case: "Application/X-WWW-Form-Urlencoded ; charset=UTF-8" is cut
// at the semicolon, loses its trailing space and then matches. Without a semicolon find gives
// npos, and substr keeps the whole text.
bool IsFormType(std::string_view type) {
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    size_t end = type.find(';');
    std::string_view base = type.substr(0, end);
    while (!base.empty() && (base.back() == ' ' || base.back() == '\t')) base.remove_suffix(1);
    if (base.size() != kForm.size()) return false;
    for (size_t i = 0; i < base.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(base[i])) != kForm[i]) return false;
    }
    return true;
}

}  // namespace

void RankingService::Refuse(_tReply& reply, int status, std::string_view text) {
    reply.status = status;
    reply.body = std::string(text) + "\n";
    reply.note = text;
}

void RankingService::StorageFailed(_tReply& reply) { Refuse(reply, 503, "storage unavailable"); }

// Checks run from path to method to content type to body, and the first failure decides the
// status. A form value is limited to kMaxValueBytes except in a proof, whose record may fill the
// whole body.
void RankingService::Handle(StoreSession& session, const _tRequest& request, const Answer& answer) const {
    // The order is that of kPaths: the index of a match is the enumerator, and kUnknown is also
    // the number of paths. A new path needs an entry at the same place in both, and one that
    // depends on m_proofs belongs from kSeed on.
    enum Path {
        kRegister, kLogin, kTop, kAround, kSubmit, kOwnRank,
        kSeed, kProof, kTopMarked, kAroundMarked, kUnknown
    };
    static constexpr std::string_view kPaths[] = {
        "/kestrin/register.php",       "/kestrin/login.php",          "/kestrin/kvs_top100_2_2.php",
        "/kestrin/kvs_my_top100_2_2.php", "/kestrin/kvs_score_2_2.php", "/kestrin/kvs_onlyrank_2_2.php",
        "/treeline/play_seed.php",     "/treeline/play_proof.php",    "/treeline/kvs_top100_verified.php",
        "/treeline/kvs_my_top100_verified.php",
    };
    _tReply reply;
    // Comes first because the health check is a GET, which the method test below would refuse.
    if (request.path == kHealthPath) {
        Health(session, request, reply);
        return answer(reply);
    }
    int path = kUnknown;
    for (int i = 0; i < kUnknown; ++i) {
        if (request.path == kPaths[i]) path = i;
    }
    // Turning the proof paths into unknown ones here is what lets PlaySeed and PlayProof use
    // m_proofs without testing it.
    if (path >= kSeed && !m_proofs) path = kUnknown;  // a service without verified scores
    FormBody form;
    if (path == kUnknown) {
        Refuse(reply, 404, "no such path");
    } else if (request.method != "POST") {
        Refuse(reply, 405, "only POST is served");
    } else if (!request.contentType.empty() && !IsFormType(request.contentType)) {
        Refuse(reply, 415, "the body must be application/x-www-form-urlencoded");
    } else if (!FormBody::Parse(request.body, form,
                                path == kProof ? request.body.size() : FormBody::kMaxValueBytes)) {
        Refuse(reply, 400, "malformed form body");
    } else {
        switch (path) {
            case kRegister: Register(session, form, request.address, reply); break;
            case kLogin: Login(session, form, reply); break;
            case kTop: List(session, form, false, false, reply); break;
            case kAround: List(session, form, true, false, reply); break;
            case kTopMarked: List(session, form, false, true, reply); break;
            case kAroundMarked: List(session, form, true, true, reply); break;
            case kSeed: PlaySeed(session, form, reply); break;
            // This case and the next return because their handlers answer themselves, perhaps
            // after Handle has returned; going on to the last line would answer twice.
            case kProof: return PlayProof(session, form, answer);
            case kSubmit: return Submit(session, form, answer);
            case kOwnRank: OwnRank(session, form, reply); break;
        }
    }
    answer(reply);
}

// For load balancers and service managers: answers only when the store does.
void RankingService::Health(StoreSession& session, const _tRequest& request, _tReply& reply) const {
    if (request.method != "GET") return Refuse(reply, 405, "only GET is served");
    if (session.Check() != StoreSession::kOk) return StorageFailed(reply);
    reply.body = "ok\n";
    reply.note = "healthy";
    reply.contentType = "text/plain; charset=UTF-8";
}

// Malformed fields are refused before Take, so they do not count against the address. The password
// is made here, sent back in the reply and handed to the store only in sealed form; Seal is given
// the uuid, and Authenticate opens it with the same one.
void RankingService::Register(StoreSession& session, const FormBody& form, std::string_view address,
                              _tReply& reply) const {
    const std::string& uuid = form.Get("uuid");
    const std::string& name = form.Get("name");
    if (!FieldRules::IsUuid(uuid)) return Refuse(reply, 400, "uuid missing or malformed");
    if (!FieldRules::IsName(name)) {
        return Refuse(reply, 400, "name must be 1 to 8 characters of UTF-8 text, not all white space");
    }
    int retryAfter = 0;
    AddressRate::Verdict verdict = m_registrations.Take(address, AddressRate::Clock::now(), retryAfter);
    if (verdict != AddressRate::kAllowed) {
        Refuse(reply, 429, "too many registrations from this address; try again later");
        reply.retryAfterSeconds = retryAfter;
        // The kRefused verdict keeps its log line; the remaining refusals clear logged, so an
        // address that goes on trying does not fill the log.
        if (verdict == AddressRate::kRefused) {
            reply.note += " (further refusals of this address are not logged until it may register again)";
        } else {
            reply.logged = false;
        }
        return;
    }
    std::string password;
    std::string sealed;
    if (!PasswordVault::NewPassword(password) || !m_vault.Seal(password, uuid, sealed)) {
        return Refuse(reply, 500, "cannot make a password");
    }
    // A uuid is registered once: whoever learnt it must not take its account
    // (its password, name and results) from the player who holds it.
    StoreSession::Status added = session.AddPlayer(uuid, name, sealed);
    if (added == StoreSession::kExists) {
        return Refuse(reply, 409, "this uuid already has an account; register a new uuid");
    }
    if (added != StoreSession::kOk) return StorageFailed(reply);
    reply.body = XmlAnswer::Register(password);
    reply.note = "registered";
}

// Fills account and returns true, or writes the refusal into reply and returns false, after which
// the caller only has to send it. With a board of 0 or more the lookup is made for that board. On
// success account.password is the opened stored password, which Submit needs for its key.
bool RankingService::Authenticate(StoreSession& session, const FormBody& form, _tAccount& account,
                                  _tReply& reply, int board) const {
    account.uuid = form.Get("uuid");
    const std::string& password = form.Get("password");
    if (account.uuid.empty() || password.empty()) {
        Refuse(reply, 401, "uuid and password required");
        return false;
    }
    if (!FieldRules::IsUuid(account.uuid) || !FieldRules::IsPassword(password)) {
        Refuse(reply, 400, "uuid or password malformed");
        return false;
    }
    StoreSession::Status found = board < 0 ? session.FindPlayer(account.uuid, account.player)
                                           : session.FindPlayerFor(account.uuid, board, account.player);
    if (found == StoreSession::kFailed) {
        StorageFailed(reply);
        return false;
    }
    if (found == StoreSession::kNotFound) {
        Refuse(reply, 401, "unknown account");
        return false;
    }
    const auto now = OpenedKeys::Clock::now();
    // A hit saves opening the sealed password again. What Keep receives is the stored password
    // rather than the one sent, so it can be kept before the comparison below, whatever the client
    // sent.
    if (!m_opened.Find(account.uuid, account.player.sealed, now, account.password)) {
        if (!m_vault.Open(account.player.sealed, account.uuid, account.password)) {
            // Not the client's fault: the database and the secret file do not belong together.
            Refuse(reply, 500, "stored password cannot be opened with this secret");
            return false;
        }
        m_opened.Keep(account.uuid, account.player.sealed, now, account.password);
    }
    if (!PasswordVault::Equal(account.password, password)) {
        Refuse(reply, 401, "wrong password");
        return false;
    }
    return true;
}

void RankingService::Login(StoreSession& session, const FormBody& form, _tReply& reply) const {
    _tAccount account;
    if (!Authenticate(session, form, account, reply)) return;
    reply.body = XmlAnswer::Login(account.player.name);
    reply.note = "signed in";
}

// Common entry of the board handlers. Mode 2 with reverse=1 gives board 5, without it board 4.
// True means that store, board and account are settled; on false the reply already holds the
// refusal.
bool RankingService::ReadBoard(StoreSession& session, const FormBody& form, _tBoardRequest& request,
                               _tReply& reply, bool anonymousAllowed) const {
    if (!form.Has("kvs")) {
        Refuse(reply, 400, "kvs missing");
        return false;
    }
    if (form.Get("kvs") != kStoreName) {
        Refuse(reply, 404, "no such store");
        return false;
    }
    int64_t mode = 0;
    if (!FieldRules::ParseCount(form.Get("mode"), RankCounts::kModes - 1, mode)) {
        Refuse(reply, 400, "mode must be 0 to 3");
        return false;
    }
    // The client sends "reverse=1" when higher results rank first and leaves the
    // field out otherwise; each direction is a board of its own.
    int64_t reverse = 0;
    if (form.Has("reverse") && !FieldRules::ParseCount(form.Get("reverse"), 1, reverse)) {
        Refuse(reply, 400, "reverse must be 0 or 1");
        return false;
    }
    request.mode = static_cast<int>(mode);
    request.board = RankCounts::Board(request.mode, reverse == 1);
    // Without an account (neither uuid nor password: the client sends both or
    // neither) a request that allows it is answered for nobody in particular.
    if (anonymousAllowed && form.Get("uuid").empty() && form.Get("password").empty()) {
        // Only the id is set; the rest of the account keeps its defaults. If just one of uuid and
        // password is empty, this branch is not taken and Authenticate refuses with 401.
        request.account.player.id = kNobody;
        return true;
    }
    return Authenticate(session, form, request.account, reply, request.board);
}

void RankingService::Submit(StoreSession& session, const FormBody& form, const Answer& answer) const {
    _tReply reply;
    _tBoardRequest request;
    if (!ReadBoard(session, form, request, reply)) return answer(reply);
    // Hiding moves a player's results out of the rankings; a submission let through here would put
    // a new one in.
    if (request.account.player.hidden) {
        Refuse(reply, 403, "this player is hidden from the rankings");
        return answer(reply);
    }
    int64_t score = 0;
    if (!FieldRules::ParseCount(form.Get("score"), RankCounts::MaxScore(request.mode), score)) {
        Refuse(reply, 400, "score missing or outside the mode's range");
        return answer(reply);
    }
    const std::string& point = form.Get("point");
    if (!FieldRules::IsKey(point)) {
        Refuse(reply, 400, "point missing or malformed");
        return answer(reply);
    }
    std::string expected;
    // The client's key is not taken apart: the expected one is made from result format, score,
    // uuid, the opened password and m_keyOffset, and the two are compared. Client and service must
    // therefore agree on all of these inputs, or honest results are refused.
    if (!SubmitKey::Make(kResultFormat[request.mode], static_cast<int>(score), request.account.uuid,
                         request.account.password, expected, m_keyOffset)) {
        Refuse(reply, 400, "no key can be made for this account");
        return answer(reply);
    }
    if (!PasswordVault::Equal(expected, point)) {
        Refuse(reply, 403, "submit key does not match");
        return answer(reply);
    }
    // The callback may run on a writer thread after this method has returned, so it copies answer
    // and score and uses neither form nor request.
    session.Submit(request.account.player.id, request.board, static_cast<int>(score),
                   [answer, score](StoreSession::Status status, const StoreSession::_tStanding& best) {
                       _tReply done;
                       if (status != StoreSession::kOk) {
                           StorageFailed(done);
                       } else {
                           done.body = XmlAnswer::Standing(best.rank, best.score);
                           // The standing is the player's best after the write: sending 40 with 45
                           // stored answers 45 and notes "result below the best". Sending the
                           // stored best again also counts as kept.
                           done.note = best.score == score ? "result kept" : "result below the best";
                       }
                       answer(done);
                   });
}

void RankingService::OwnRank(StoreSession& session, const FormBody& form, _tReply& reply) const {
    _tBoardRequest request;
    if (!ReadBoard(session, form, request, reply)) return;
    StoreSession::_tStanding best;
    // The rank must come from the same set of results as the lists: with verified lists on, both
    // count verified results only, so the rank agrees with the position shown there.
    const bool verifiedOnly = m_proofs && m_proofs->VerifiedLists();
    StoreSession::Status status =
        verifiedOnly ? static_cast<StoreSession::Status>(
                           m_proofs->Store().Own(request.account.player.id, request.board, best))
                     : session.Own(request.account.player.id, request.board, best);
    if (status == StoreSession::kNotFound) return Refuse(reply, 400, "no result stored for this ranking");
    if (status != StoreSession::kOk) return StorageFailed(reply);
    reply.body = XmlAnswer::Standing(best.rank, best.score);
    reply.note = "rank";
}

// marks is passed on only to the writing of the answer; which results are listed depends on
// VerifiedLists. So the marked paths can return unverified results too, and the plain paths may
// return verified ones only.
void RankingService::List(StoreSession& session, const FormBody& form, bool aroundPlayer, bool marks,
                          _tReply& reply) const {
    _tBoardRequest request;
    // The top list may be asked without an account; the list around the player needs one.
    if (!ReadBoard(session, form, request, reply, !aroundPlayer)) return;
    std::vector<XmlAnswer::_tEntry> entries;
    int me = -1;
    StoreSession::Status status;
    if (m_proofs && m_proofs->VerifiedLists()) {
        // Verified results only (the stores' status codes are the same).
        ProofStore& proofs = m_proofs->Store();
        status = static_cast<StoreSession::Status>(
            aroundPlayer ? proofs.Around(request.board, request.account.player.id, request.account.player.name,
                                         entries, me)
                         : proofs.Top(request.board, request.account.player.id, entries, me));
    } else {
        status = aroundPlayer ? session.Around(request.board, request.account.player.id,
                                               request.account.player.name, entries, me)
                              : session.Top(request.board, request.account.player.id, entries, me);
    }
    if (status == StoreSession::kNotFound) return Refuse(reply, 400, "no result stored for this ranking");
    if (status != StoreSession::kOk) return StorageFailed(reply);
    reply.body = XmlAnswer::List(entries, me, marks);
    reply.note = std::to_string(entries.size()) + " entries";
}

// Seed answers before it returns and sets no retry time, so copying status, body and note is
// enough.
void RankingService::PlaySeed(StoreSession& session, const FormBody& form, _tReply& reply) const {
    _tAccount account;
    if (!Authenticate(session, form, account, reply)) return;
    ProofDesk::_tAnswer answer;
    m_proofs->Seed(account.player.id, account.uuid, form, answer);
    reply.status = answer.status;
    reply.body = std::move(answer.body);
    reply.note = std::move(answer.note);
}

void RankingService::PlayProof(StoreSession& session, const FormBody& form, const Answer& answer) const {
    _tReply reply;
    _tAccount account;
    if (!Authenticate(session, form, account, reply)) return answer(reply);
    // Prove uses session and form only before it returns, while this callback may run later on a
    // replay thread, hence the copy of answer. Body and note can be moved out, as Prove does not
    // read them after the call.
    m_proofs->Prove(account.player.id, account.uuid, session, form, [answer](ProofDesk::_tAnswer& proved) {
        _tReply done;
        done.status = proved.status;
        done.body = std::move(proved.body);
        done.note = std::move(proved.note);
        done.retryAfterSeconds = proved.retryAfterSeconds;
        answer(done);
    });
}
