#pragma once
// The ranking operations over the engine's HTTP client (engine::services().http):
// form-encoded POST requests to the ranking service, XML answers parsed into the
// info records and the caches (DB_Player, DB_Ranking, DB_MyRanking, the ranking
// records). Main thread only; answers are handled when the HTTP client dispatches them.
//
//   TrindleNetInterfaceEngine()        service address from the build setting TREELINE_RANKING_URL
//   SetBaseUrl(url)                    change the service address; false (address kept) unless https://,
//                                      or http:// to this machine or a private network address
//   GetBaseUrl()                       the service address, without a trailing '/'
//   Login ... OnlyRank(info)           build, log and queue the request; false when not queued
//   CreateRequest(url, body)           a form POST of body to url; logs "Request URL : ..." with the
//                                      password masked
//   EncodeFormValue(text)              text percent-encoded as a form value
//   HandleLogin ... HandleOnlyRank     the answer handlers: fill the record and caches, then call back once
//
// Every value in a request body is percent-encoded (EncodeFormValue) because the
// service reads the body as form fields, split at '&' and '=', with '+' for a
// space and '%' starting an escape. Sent as they are, a name like "A&B=C" would
// end its field and start another (a name could even add a uuid field of its
// own), and one holding '+' or '%' would arrive changed. Encoded, every value
// arrives as typed; letters, digits and "-._*" are sent unchanged, so ordinary
// uuids, keys and numbers read the same either way.
//
// The lists are asked from our own verified lists first (/treeline/kvs_top100_verified.php and
// /treeline/kvs_my_top100_verified.php: the same answer, each item with <verified>1</verified> or
// <verified>0</verified>). A service that answers one of them 404 does not have them: the same
// list is asked from the plain request at once (the operation waits for that answer), and every
// list of the rest of the launch goes to the plain requests; their rows carry no mark.
//
// Answer bodies are logged: the login and top-100 ones only with status 200, the
// others whenever an answer arrived, the registration answer never.
//
// Answers: the first element of the document is the root, whatever its name; numbers
// are read as decimal integers (leading blanks skipped, reading stops at the first
// non-digit, unreadable text reads as 0, out-of-range values are clamped).
// The issued password (the registration answer) is never written to the log.

#include <memory>
#include <string>

#include "DB_Ranking.h"
#include "TrindleNetInterface.h"
#include "engine/services/HttpClient.h"

class TrindleNetInterfaceEngine : public TrindleNetInterface {
public:
    TrindleNetInterfaceEngine();
    ~TrindleNetInterfaceEngine() override = default;

    bool SetBaseUrl(const std::string& url);
    const std::string& GetBaseUrl() const { return m_baseUrl; }

    bool Login(_loginInfo& info) override;
    bool Register(_registerInfo& info) override;
    bool Ranking(_rankingInfo& info) override;
    bool MyRanking(_rankingInfo& info) override;
    bool SubmitScore(_scoreInfo& info) override;
    bool OnlyRank(_onlyRankInfo& info) override;

    engine::HttpRequest CreateRequest(const std::string& url, const std::string& body);
    // True once the service answered a verified list with 404 (this object's lifetime: the launch).
    bool PlainListsOnly() const { return *m_plainListsOnly; }

    // Every byte but letters, digits and "-._*" as %XY, a space as '+': so that
    // no value can end its field or start another (see above).
    static std::string EncodeFormValue(const std::string& text);

    // Each sets result to 2 and succeed to the answer's success flag first, and ends
    // by calling the record's callback (when set) with the outcome.
    static void HandleLogin(_loginInfo& info, const engine::HttpAnswer& answer);
    static void HandleRegister(_registerInfo& info, const engine::HttpAnswer& answer);
    // The top-100 list into DB_Ranking; the list around the player into DB_MyRanking.
    static void HandleRanking(_rankingInfo& info, const engine::HttpAnswer& answer);
    static void HandleMyRanking(_rankingInfo& info, const engine::HttpAnswer& answer);
    static void HandleSubmitScore(_scoreInfo& info, const engine::HttpAnswer& answer);
    static void HandleOnlyRank(_onlyRankInfo& info, const engine::HttpAnswer& answer);

private:
    // The list steps shared by both lists; bodies of other statuses are logged
    // only when logAnyStatus is set.
    static void HandleList(_rankingInfo& info, const engine::HttpAnswer& answer, DB_Ranking& cache,
                           bool logAnyStatus);

    // A list request: the verified list (markedPath) while the service is not known to lack it,
    // else the plain one; a 404 to the verified list sends the plain request in its place and
    // every later list asks the plain one.
    bool SendList(_rankingInfo& info, const std::string& body, const char* markedPath, const char* plainPath,
                  const char* tag, void (*handle)(_rankingInfo&, const engine::HttpAnswer&));
    static engine::HttpRequest FormRequest(const std::string& url, const std::string& body);

    // Queue request with both time-outs set to timeout seconds; false when there
    // is no HTTP client or no usable service address.
    bool Send(engine::HttpRequest request, int32_t timeout);

    std::string m_baseUrl;
    std::shared_ptr<bool> m_plainListsOnly = std::make_shared<bool>(false);
};
