#pragma once
// The ranking service's answers: one request (method, path, form body) in, one
// status and XML document out. Transport-free, so that the HTTP layer only moves
// bytes.
//
//   RankingService(vault, keyOffset, registrationsPerMinute)
//                                              keyOffset: the integer the game adds to a result before making its submit key;
//                                              registrationsPerMinute: accepted from one client address (0: no limit)
//   service.Handle(session, request, answer)    answer one request on the calling worker's session: answer(reply) once
//
// answer is called exactly once: before Handle returns for every request but a
// submission that must be written, whose answer comes from the store's writer
// thread once the write has committed (Handle has returned by then, and the
// request's texts are no longer read).
//
// Paths, all POST with form fields but the health check:
//   "/kestrin/register.php"          uuid, name                          -> <register><power>new password</power></register>, 409 for a uuid that has an account
//   "/kestrin/login.php"             uuid, password                      -> <login><name>name</name></login>, 401 when refused
//   "/kestrin/kvs_top100_2_2.php"    kvs, uuid, password, mode, reverse  -> <ranking> with up to 100 <item>;
//                                    without uuid and password: the same list, no item marked as the player's
//   "/kestrin/kvs_my_top100_2_2.php" kvs, uuid, password, mode, reverse  -> <ranking> around the player, 400 without a result
//   "/kestrin/kvs_score_2_2.php"     kvs, uuid, password, score, mode, point, reverse -> <standing><rank/><score/></standing>
//   "/kestrin/kvs_onlyrank_2_2.php"  kvs, uuid, password, mode, reverse  -> <standing>, 400 without a result
//   "/health" (GET)                  -> 200 "ok" when the store answers a query now, else 503 (text/plain)
// With a ProofDesk (UseProofs), verified scores (see ProofDesk):
//   "/treeline/play_seed.php"        uuid, password, mode, start         -> <seed> (a seed for the next game)
//   "/treeline/play_proof.php"       uuid, password, mode, score, seed_id, seal, record -> <proof>, 422 refused,
//                                    answered once the replay is done (from a replay thread)
//   "/treeline/kvs_top100_verified.php", "/treeline/kvs_my_top100_verified.php"
//                                    the two lists, each item with <verified>0|1</verified>
// and with verified lists (--lists verified) the lists and own ranks count
// verified results only. Without one, "/treeline/" paths are 404. A hidden
// player's submissions are refused (403) and it has no rank.
// A password opened from its sealed form is kept in memory for a minute (at
// most 65 536 of them), for the same player's next requests.
//
// Statuses: 400 malformed input, 401 unknown account or wrong password, 403 a
// submit key that does not match, 404 unknown path or store, 405 a method the
// path does not serve (POST; GET for "/health"), 409
// registration of a uuid that already has an account (nothing changes),
// 415 a body that is not form data, 429 registrations from one address beyond
// their rate (the first refusal of an address is logged, the others are not),
// 500/503 storage failures.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "AddressRate.h"
class ProofDesk;
#include "FormBody.h"
#include "OpenedKeys.h"
#include "PasswordVault.h"
#include "StoreSession.h"

class RankingService {
public:
    struct _tRequest {
        std::string_view method;
        std::string_view path;
        std::string_view contentType;  // "" when the request had none
        std::string_view body;
        std::string_view address;  // the client's, as rates count it (HttpServer::AddressKey)
    };
    struct _tReply {
        int status = 200;
        std::string body;  // XML for 200, a short text otherwise
        std::string note;  // for the request log: never holds a password
        std::string contentType;    // "" for the XML of a 200 answer
        int retryAfterSeconds = 0;  // > 0: when to ask again
        bool logged = true;         // false: not worth a log line (a refusal already logged)
    };
    using Answer = std::function<void(_tReply& reply)>;
    // The health check's path (GET): 200 "ok" when the store answers, else 503.
    static constexpr std::string_view kHealthPath = "/health";

    // The store name every ranking request must carry in "kvs".
    static constexpr std::string_view kStoreName = "YsjgtyuT";

    RankingService(const PasswordVault& vault, int32_t keyOffset, int registrationsPerMinute)
        : m_vault(vault), m_keyOffset(keyOffset), m_registrations(registrationsPerMinute) {}
    void Handle(StoreSession& session, const _tRequest& request, const Answer& answer) const;
    // Serve verified scores through desk (not owned; null: none).
    void UseProofs(const ProofDesk* desk) { m_proofs = desk; }

private:
    struct _tAccount {
        StoreSession::_tPlayer player;
        std::string uuid;
        std::string password;
    };
    // The parsed fields of a ranking request.
    struct _tBoardRequest {
        _tAccount account;
        int mode = 0;
        int board = 0;
    };

    void Health(StoreSession& session, const _tRequest& request, _tReply& reply) const;
    void Register(StoreSession& session, const FormBody& form, std::string_view address, _tReply& reply) const;
    void Login(StoreSession& session, const FormBody& form, _tReply& reply) const;
    // Calls answer itself: at once for a refusal or a result that needs no write, else from the writer.
    void Submit(StoreSession& session, const FormBody& form, const Answer& answer) const;
    void OwnRank(StoreSession& session, const FormBody& form, _tReply& reply) const;
    // marks: each item carries its verified mark.
    void List(StoreSession& session, const FormBody& form, bool aroundPlayer, bool marks, _tReply& reply) const;
    void PlaySeed(StoreSession& session, const FormBody& form, _tReply& reply) const;
    void PlayProof(StoreSession& session, const FormBody& form, const Answer& answer) const;

    // Each fills reply with the refusal and returns false when the request does not pass.
    // board: what the request is about, -1 for none.
    bool Authenticate(StoreSession& session, const FormBody& form, _tAccount& account, _tReply& reply,
                      int board = -1) const;
    // anonymousAllowed: a request without uuid and password passes, for nobody (no account).
    bool ReadBoard(StoreSession& session, const FormBody& form, _tBoardRequest& request, _tReply& reply,
                   bool anonymousAllowed = false) const;
    static void Refuse(_tReply& reply, int status, std::string_view text);
    static void StorageFailed(_tReply& reply);

    const PasswordVault& m_vault;
    int32_t m_keyOffset;
    const ProofDesk* m_proofs = nullptr;
    mutable AddressRate m_registrations;
    // A player's requests in a row open the sealed password once.
    mutable OpenedKeys m_opened{std::chrono::seconds(60), 65536};
};
