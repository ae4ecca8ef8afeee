/*
 * Turns each ranking operation into a form POST and the XML answer into a filled record. An
 * operation builds its body from the caller's record, attaches a lambda holding a reference to
 * that record, and hands the request to Send; when the HTTP client delivers the answer, the lambda
 * runs a static handler that parses it, updates the caches and finishes through the record's
 * call-back. The two list operations go through SendList, which can put a second request between
 * the first answer and the handler. The object itself holds only the service address, which must
 * have been accepted before anything can be queued, and a shared flag that remembers which list
 * paths to use.
 */
#include "TrindleNetInterfaceEngine.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DataRankingManager.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

#ifndef TREELINE_RANKING_URL
#error "TREELINE_RANKING_URL must be set by the build"
#endif

namespace {

// The ranking service's key-value store of this game.
const char* const kStoreName = "YsjgtyuT";

// Each path starts with '/' because it is appended directly to m_baseUrl, which SetBaseUrl keeps
// without a trailing one.
const char* const kPathLogin = "/kestrin/login.php";
const char* const kPathRegister = "/kestrin/register.php";
const char* const kPathTop100 = "/kestrin/kvs_top100_2_2.php";
const char* const kPathMyTop100 = "/kestrin/kvs_my_top100_2_2.php";
const char* const kPathScore = "/kestrin/kvs_score_2_2.php";
const char* const kPathOnlyRank = "/kestrin/kvs_onlyrank_2_2.php";
// Our own lists with each result's verified mark; a service without them answers 404.
const char* const kPathTop100Verified = "/treeline/kvs_top100_verified.php";
const char* const kPathMyTop100Verified = "/treeline/kvs_my_top100_verified.php";

const char* const kPasswordMask = "********";

// The leading '&' means this can't write the first field of a body; callers start with "uuid=" or
// "kvs=" themselves. Only the value is encoded, so name must be a plain literal that needs no
// escaping.
std::string Field(const char* name, const std::string& value) {
    return std::string("&") + name + "=" + TrindleNetInterfaceEngine::EncodeFormValue(value);
}

// The result holds only digits and perhaps a '-', which EncodeFormValue would leave unchanged, so
// numbers are put in bodies without encoding.
std::string Number(int64_t value) {
    return std::to_string(value);
}

// "kvs=<store>&uuid=..&password=..&mode=<kind>", the account only when withAccount.
std::string StoreBody(const std::string& uuid, const std::string& password, int64_t kind, bool withAccount) {
    std::string body = std::string("kvs=") + kStoreName;
    if (withAccount) body += Field("uuid", uuid) + Field("password", password);
    body += "&mode=" + Number(kind);
    return body;
}

// The body with the value of every password field replaced by the mask.
std::string MaskPassword(const std::string& body) {
    // Cutting at '&' finds the real fields because EncodeFormValue has turned any '&' inside a
    // value into "%26". For "uuid=a&password=b" the pieces start at 0 and 7; after the second,
    // start becomes 18, past the size of 17, and the loop ends. The <= in the condition lets a
    // body that ends in '&' keep that last character.
    std::string masked;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string piece = body.substr(start, end - start);
        if (piece.rfind("password=", 0) == 0) piece = std::string("password=") + kPasswordMask;
        if (start > 0) masked += '&';
        masked += piece;
        start = end + 1;
    }
    return masked;
}

// Must be checked before ToKind, which casts without a check; the handlers do so before they touch
// a cache or a ranking record.
bool IsRankingKind(int64_t kind) {
    return kind >= 0 && kind < 4;
}

DataRankingManager::Kind ToKind(int64_t kind) {
    return static_cast<DataRankingManager::Kind>(kind);
}

// Decimal integer: leading blanks skipped, stops at the first non-digit, 0 when
// unreadable, clamped to the 64-bit range.
int64_t ReadLong(const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int64_t>(value);
}

int ReadInt(const char* text) {
    // Read as 64 bits first so that a large value is clamped instead of wrapped: "3000000000"
    // gives INT_MAX.
    int64_t value = ReadLong(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The document's first element, or null when the body is not well-formed XML.
const tinyxml2::XMLElement* ParseRoot(tinyxml2::XMLDocument& doc, const std::string& body) {
    // The returned element belongs to doc and is valid only as long as doc lives and isn't parsed
    // again.
    if (doc.Parse(body.data(), body.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    return doc.FirstChildElement();
}

// The text of the first child element called name, or null when there is none or
// it has no (or empty) text.
const char* ChildText(const tinyxml2::XMLElement* parent, const char* name) {
    // The returned pointer refers to text inside the document, so a caller that keeps the text has
    // to copy it before the document goes out of scope. Empty text counts as absent, which lets
    // callers test for null alone.
    const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    if (child == nullptr) return nullptr;
    const char* text = child->GetText();
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

template <class Info>
void Finish(Info& info, bool outcome) {
    // Handlers call this as their last step, once result and the outputs are written, because the
    // call-back may read the record. A record without a call-back is simply left filled.
    if (info.callback) info.callback(outcome);
}

// "rank" and "score" of the root, stored as the own rank of kind; false when absent.
bool StoreOwnRank(const std::string& body, int64_t kind) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = ParseRoot(doc, body);
    if (root == nullptr || !IsRankingKind(kind)) return false;
    // Both values are looked up before anything is stored, so rank and score change together or
    // not at all.
    const char* rank = ChildText(root, "rank");
    const char* score = ChildText(root, "score");
    if (rank == nullptr || score == nullptr) return false;
    DB_Player::getInstance()->SetPlayerRanking(static_cast<long>(ReadLong(rank)),
                                               static_cast<long>(ReadLong(score)), ToKind(kind));
    return true;
}

// The four parts of a dotted-decimal IPv4 address (each 0 to 255, no leading
// zeros, nothing else); false for any other text.
bool ParseIPv4(const std::string& host, int (&parts)[4]) {
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= host.size() || host[at] != '.') return false;
            ++at;
        }
        size_t start = at;
        int value = 0;
        // Stopping at three digits keeps value at 999 or less, so it can't overflow. A fourth
        // digit is left unread and fails the next check: with "1234" as the first part, the loop
        // stops at '4', where the next round expects a dot.
        while (at < host.size() && host[at] >= '0' && host[at] <= '9' && at - start < 3) {
            value = value * 10 + (host[at] - '0');
            ++at;
        }
        const size_t digits = at - start;
        // A leading zero is refused because some address parsers read such a part as octal: "010"
        // would count as 10 here but as 8 there, and the range check would then have judged a
        // different host.
        if (digits == 0 || value > 255 || (digits > 1 && host[start] == '0')) return false;
        parts[i] = value;
    }
    // Text left over after the fourth part, such as a further dot and name, makes this a host name
    // and not an address.
    return at == host.size();
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True for a host that plain http may reach: this machine (localhost, 127.0.0.0/8,
// [::1]) or a private network (10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, the IPv6
// unique local fc00::/7). Host names other than localhost are refused: what they
// resolve to is not known here.
bool IsLocalNetworkHost(const std::string& host) {
    if (host == "localhost") return true;
    int p[4];
    if (ParseIPv4(host, p)) {
        return p[0] == 127 || p[0] == 10 || (p[0] == 172 && p[1] >= 16 && p[1] <= 31) ||
               (p[0] == 192 && p[1] == 168);
    }
    // An IPv6 host is accepted only in its bracketed form; the length test ensures that something
    // stands between the brackets.
    if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
    const std::string v6 = host.substr(1, host.size() - 2);
    for (char c : v6) {
        // This also refuses zone suffixes, which begin with '%', and forms with an embedded dotted
        // IPv4 part.
        if (!IsHexDigit(c) && c != ':') return false;
    }
    if (v6 == "::1") return true;
    // fc00::/7: a first group of four digits that begins with fc or fd.
    const size_t colon = v6.find(':');
    // Shorter groups have implied leading zeros, so their first letters don't show the real
    // prefix: "fd:" means 00fd, which lies outside the range, while "fd12:" is inside. Longer
    // spellings of the loopback address end here as well, since their first group is a single 0.
    if (colon != 4) return false;
    // Setting bit 0x20 lower-cases an ASCII letter and leaves digits as they are, so "FD" and "fd"
    // both match.
    const char a = static_cast<char>(v6[0] | 0x20);
    const char b = static_cast<char>(v6[1] | 0x20);
    return a == 'f' && (b == 'c' || b == 'd');
}

// The host of a plain http address when it may be used (see IsLocalNetworkHost):
// the authority holds no user part and at most a decimal port.
bool IsLocalNetworkAuthority(const std::string& authority) {
    // Text before an '@' is a user part and the real host follows it, so splitting at the first
    // ':' below could judge the wrong text as the host.
    if (authority.find('@') != std::string::npos) return false;
    std::string host = authority;
    std::string port;
    // A bracketed host contains colons of its own, so the port is looked for only after the
    // closing bracket.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        // With no brackets the first colon ends the host: "localhost:8080" gives host "localhost"
        // and port "8080". A bare IPv6 address fails, because its further colons end up in port
        // and aren't digits.
        const size_t colon = authority.find(':');
        if (colon != std::string::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return false;
        }
    }
    for (char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return IsLocalNetworkHost(host);
}

}  // namespace

TrindleNetInterfaceEngine::TrindleNetInterfaceEngine() {
    // After a refusal m_baseUrl stays empty, and Send returns false for every operation until a
    // later SetBaseUrl succeeds.
    if (!SetBaseUrl(TREELINE_RANKING_URL)) {
        engine::logWarning("ranking service address refused: %s", TREELINE_RANKING_URL);
    }
}

bool TrindleNetInterfaceEngine::SetBaseUrl(const std::string& url) {
    // Works on a copy so that a refused url leaves m_baseUrl as it was. Trailing slashes go
    // because the paths bring their own; otherwise the joined address would hold a double slash.
    std::string base = url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string https = "https://";
    const std::string http = "http://";
    // rfind with position 0 is a starts-with test. It is case-sensitive, so a scheme in capitals
    // is refused. With https no restriction is placed on the host.
    if (base.rfind(https, 0) == 0 && base.size() > https.size()) {
        m_baseUrl = base;
        return true;
    }
    if (base.rfind(http, 0) == 0) {
        std::string authority = base.substr(http.size());
        // Only the part up to the first '/', '?' or '#' is judged, but the whole base is stored:
        // for "localhost:8080/api" the check sees "localhost:8080" and the requests still go below
        // "/api".
        authority = authority.substr(0, authority.find_first_of("/?#"));
        if (IsLocalNetworkAuthority(authority)) {
            m_baseUrl = base;
            return true;
        }
    }
    return false;
}

std::string TrindleNetInterfaceEngine::EncodeFormValue(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes are taken as unsigned because a negative char would make c >> 4 index outside
    // kHex. Text is encoded byte by byte, so a UTF-8 character becomes several escapes; '&' is
    // 0x26 and becomes "%26".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

engine::HttpRequest TrindleNetInterfaceEngine::CreateRequest(const std::string& url,
                                                             const std::string& body) {
    return FormRequest(url, body);
}

engine::HttpRequest TrindleNetInterfaceEngine::FormRequest(const std::string& url, const std::string& body) {
    engine::HttpRequest request;
    request.url = url;
    request.body = body;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // Only the logged copy is masked; request.body keeps the real password. Logging here covers
    // both the requests from CreateRequest and the second list request, which SendList builds
    // directly.
    engine::logDebug("Request URL : %s field: %s)", url.c_str(), MaskPassword(body).c_str());
    return request;
}

bool TrindleNetInterfaceEngine::Send(engine::HttpRequest request, int32_t timeout) {
    engine::HttpClient* http = engine::services().http;
    // Returning before post is what guarantees that no call-back runs after a false result.
    if (http == nullptr || m_baseUrl.empty()) return false;
    // The same limit applies to connecting and to reading separately, so an exchange can last
    // longer than timeout seconds in total.
    request.connectTimeout = timeout;
    request.readTimeout = timeout;
    http->post(std::move(request));
    return true;
}

bool TrindleNetInterfaceEngine::Login(_loginInfo& info) {
    std::string body = "uuid=" + EncodeFormValue(info.uuid) + Field("password", info.password);
    engine::HttpRequest request = CreateRequest(m_baseUrl + kPathLogin, body);
    request.tag = "login";
    // The handler is static and the lambda captures only the record, so an answer can still be
    // handled after this object has been replaced. The record must stay at the same address until
    // then.
    request.onAnswer = [&info](const engine::HttpAnswer& answer) { HandleLogin(info, answer); };
    return Send(std::move(request), info.timeout);
}

bool TrindleNetInterfaceEngine::Register(_registerInfo& info) {
    // No password is sent; the service issues it, and HandleRegister puts it in the record.
    std::string body = "uuid=" + EncodeFormValue(info.uuid) + Field("name", info.name);
    engine::HttpRequest request = CreateRequest(m_baseUrl + kPathRegister, body);
    request.tag = "register";
    request.onAnswer = [&info](const engine::HttpAnswer& answer) { HandleRegister(info, answer); };
    return Send(std::move(request), info.timeout);
}

bool TrindleNetInterfaceEngine::Ranking(_rankingInfo& info) {
    // The top-100 list can be asked without an account, so uuid and password are sent only when
    // both are present. MyRanking sends them in any case, because its list is built around that
    // player.
    bool withAccount = !info.uuid.empty() && !info.password.empty();
    std::string body = StoreBody(info.uuid, info.password, info.kind, withAccount);
    // The field is left out when reverse is false; it is not sent as 0.
    if (info.reverse) body += "&reverse=1";
    return SendList(info, body, kPathTop100Verified, kPathTop100, "top100", &HandleRanking);
}

bool TrindleNetInterfaceEngine::MyRanking(_rankingInfo& info) {
    std::string body = StoreBody(info.uuid, info.password, info.kind, true);
    if (info.reverse) body += "&reverse=1";
    return SendList(info, body, kPathMyTop100Verified, kPathMyTop100, "my100", &HandleMyRanking);
}

bool TrindleNetInterfaceEngine::SendList(_rankingInfo& info, const std::string& body, const char* markedPath,
                                         const char* plainPath, const char* tag,
                                         void (*handle)(_rankingInfo&, const engine::HttpAnswer&)) {
    // Read through the shared pointer, so a 404 handled by an earlier request's lambda is seen
    // here.
    if (*m_plainListsOnly) {
        engine::HttpRequest request = CreateRequest(m_baseUrl + plainPath, body);
        request.tag = tag;
        request.onAnswer = [&info, handle](const engine::HttpAnswer& answer) { handle(info, answer); };
        return Send(std::move(request), info.timeout);
    }
    engine::HttpRequest request = CreateRequest(m_baseUrl + markedPath, body);
    request.tag = tag;
    // The flag and the address travel with the request: the answer may arrive after
    // this object was replaced.
    std::shared_ptr<bool> plainOnly = m_plainListsOnly;
    std::string plainUrl = m_baseUrl + plainPath;
    const int32_t timeout = info.timeout;
    // Apart from the record, everything is captured by value, so nothing here depends on this
    // object. tag and handle are copied as pointers, which holds because callers pass string
    // literals and static functions.
    request.onAnswer = [&info, handle, plainOnly, plainUrl, body, tag, timeout](const engine::HttpAnswer& answer) {
        engine::HttpClient* http = engine::services().http;
        // Everything but a 404 goes straight to the handler, failed exchanges included. A 404 goes
        // there too when the HTTP client is gone, so the operation still ends with a failure and
        // its call-back runs.
        if (!(answer.succeeded && answer.status == 404) || http == nullptr) {
            handle(info, answer);
            return;
        }
        // Two lists may be under way at once and both get a 404; the first sets the flag and logs,
        // the second finds it set and only sends its plain request.
        if (!*plainOnly) {
            *plainOnly = true;
            engine::log("the ranking service has no verified lists: the plain lists for the rest of this launch");
        }
        // The same list from the plain request, within the same operation.
        engine::HttpRequest again = FormRequest(plainUrl, body);
        again.tag = tag;
        // Send belongs to the object, which may no longer exist, so its time-out settings and post
        // are repeated here.
        again.connectTimeout = timeout;
        again.readTimeout = timeout;
        // The second answer goes to the handler whatever its status, so another 404 ends the
        // operation as a failure and there is no further retry.
        again.onAnswer = [&info, handle](const engine::HttpAnswer& plain) { handle(info, plain); };
        http->post(std::move(again));
    };
    return Send(std::move(request), info.timeout);
}

bool TrindleNetInterfaceEngine::SubmitScore(_scoreInfo& info) {
    std::string body = std::string("kvs=") + kStoreName + Field("uuid", info.uuid) +
                       Field("password", info.password) + "&score=" + Number(info.score) +
                       "&mode=" + Number(info.kind) + Field("point", info.key);
    if (info.reverse) body += "&reverse=1";
    engine::HttpRequest request = CreateRequest(m_baseUrl + kPathScore, body);
    request.tag = "score";
    request.onAnswer = [&info](const engine::HttpAnswer& answer) { HandleSubmitScore(info, answer); };
    return Send(std::move(request), info.timeout);
}

bool TrindleNetInterfaceEngine::OnlyRank(_onlyRankInfo& info) {
    std::string body = StoreBody(info.uuid, info.password, info.kind, true);
    if (info.reverse) body += "&reverse=1";
    engine::HttpRequest request = CreateRequest(m_baseUrl + kPathOnlyRank, body);
    request.tag = "onlyrank";
    request.onAnswer = [&info](const engine::HttpAnswer& answer) { HandleOnlyRank(info, answer); };
    return Send(std::move(request), info.timeout);
}

void TrindleNetInterfaceEngine::HandleLogin(_loginInfo& info, const engine::HttpAnswer& answer) {
    info.result = 2;
    info.succeed = answer.succeeded;
    // Tested before and apart from answer.succeeded, so a 401 gives result 3 whatever that flag
    // says. The early return keeps the call-back to a single call.
    if (answer.status == 401) {
        info.result = 3;
        Finish(info, false);
        return;
    }
    bool outcome = false;
    if (answer.succeeded && answer.status == 200) {
        engine::logDebug("%s", answer.body.c_str());
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        const tinyxml2::XMLElement* root = ParseRoot(doc, answer.body);
        const char* name = root != nullptr ? ChildText(root, "name") : nullptr;
        // A 200 whose body is malformed or has no name keeps result 2, and info.name is left
        // unchanged. On success the assignment copies the text before doc is destroyed.
        if (name != nullptr) {
            info.name = name;
            info.result = 1;
            outcome = true;
        }
    }
    Finish(info, outcome);
}

void TrindleNetInterfaceEngine::HandleRegister(_registerInfo& info, const engine::HttpAnswer& answer) {
    info.result = 2;
    info.succeed = answer.succeeded;
    bool outcome = false;
    // The outcome stays false for a 409 as for other failures, so a call-back has to read result
    // to tell an existing account (3) from the rest (2).
    if (answer.succeeded && answer.status == 409) info.result = 3;
    if (answer.succeeded && answer.status == 200) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        const tinyxml2::XMLElement* root = ParseRoot(doc, answer.body);
        const char* power = root != nullptr ? ChildText(root, "power") : nullptr;
        // The issued password arrives in the element "power". Without it a 200 still counts as a
        // failure, since the account couldn't be used to sign in.
        if (power != nullptr) {
            info.password = power;
            info.result = 1;
            outcome = true;
        }
    }
    Finish(info, outcome);
}

void TrindleNetInterfaceEngine::HandleRanking(_rankingInfo& info, const engine::HttpAnswer& answer) {
    HandleList(info, answer, *DB_Ranking::getInstance(), false);
}

void TrindleNetInterfaceEngine::HandleMyRanking(_rankingInfo& info, const engine::HttpAnswer& answer) {
    HandleList(info, answer, *DB_MyRanking::getInstance(), true);
}

void TrindleNetInterfaceEngine::HandleList(_rankingInfo& info, const engine::HttpAnswer& answer,
                                           DB_Ranking& cache, bool logAnyStatus) {
    info.result = 2;
    info.succeed = answer.succeeded;
    bool outcome = false;
    if (answer.succeeded && (answer.status == 200 || logAnyStatus)) engine::logDebug("%s", answer.body.c_str());
    if (answer.succeeded && answer.status == 200) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        const tinyxml2::XMLElement* root = ParseRoot(doc, answer.body);
        const tinyxml2::XMLElement* item = root != nullptr ? root->FirstChildElement("item") : nullptr;
        if (item != nullptr && IsRankingKind(info.kind)) {
            const DataRankingManager::Kind kind = ToKind(info.kind);
            int stored = 0;
            // stored counts accepted rows, not elements read, so it serves as slot number and as
            // limit. If the second of three items is unusable, the first and third go to slots 0
            // and 1 with no gap. After the first "item", siblings are followed whatever their
            // name.
            for (const tinyxml2::XMLElement* e = item; e != nullptr && stored < DB_Ranking::kEntries;
                 e = e->NextSiblingElement()) {
                const char* rankText = ChildText(e, "rank");
                const char* nameText = ChildText(e, "name");
                const char* scoreText = ChildText(e, "score");
                if (rankText == nullptr || nameText == nullptr || scoreText == nullptr) continue;
                const int64_t rank = ReadLong(rankText);
                const int64_t score = ReadLong(scoreText);
                // Only negative numbers are dropped here; unreadable text has already become 0 and
                // passes.
                if (rank < 0 || score < 0) continue;
                const char* verifiedText = ChildText(e, "verified");
                // A missing mark, as in the plain lists, and any value other than 1 both count as
                // not verified.
                const bool verified = verifiedText != nullptr && ReadLong(verifiedText) == 1;
                // The old list is cleared only when the first usable row is in hand, so an answer
                // without one leaves the cached list as it was.
                if (stored == 0) cache.FreeRanking(kind);
                cache.SetRanking(stored, static_cast<long>(rank), static_cast<long>(score), nameText, kind,
                                 verified);
                if (const char* me = ChildText(e, "me")) cache.SetMyIndex(ReadInt(me), kind);
                ++stored;
            }
            // The load flags change only after rows were stored; otherwise the ranking would count
            // as loaded with nothing new in it.
            if (stored > 0) {
                cache.SetNeedLoadRanking(false, kind);
                cache.SetLoadRanking(true, kind);
                info.result = 1;
                outcome = true;
            }
        }
    }
    Finish(info, outcome);
}

void TrindleNetInterfaceEngine::HandleSubmitScore(_scoreInfo& info, const engine::HttpAnswer& answer) {
    info.result = 2;
    info.succeed = answer.succeeded;
    bool outcome = false;
    if (answer.succeeded) engine::logDebug("%s", answer.body.c_str());
    if (answer.succeeded && answer.status == 200) {
        // The return value is ignored: a 200 means the result was accepted, even if the body lacks
        // rank or score. The own rank then keeps its previous value.
        StoreOwnRank(answer.body, info.kind);
        info.result = 1;
        outcome = true;
    }
    Finish(info, outcome);
}

void TrindleNetInterfaceEngine::HandleOnlyRank(_onlyRankInfo& info, const engine::HttpAnswer& answer) {
    info.result = 2;
    info.succeed = answer.succeeded;
    bool outcome = false;
    if (answer.succeeded) {
        engine::logDebug("%s", answer.body.c_str());
        if (answer.status == 400 && IsRankingKind(info.kind)) {
            DataRankingManager* manager = DataRankingManager::getInstance();
            // A 400 marks this ranking's record as having a submission pending. The mark is set
            // before Save so that the saved record includes it; the operation itself still ends as
            // a failure with result 2.
            manager->getData(ToKind(info.kind)).m_submitPending = 1;
            manager->Save(ToKind(info.kind));
        } else if (answer.status == 200 && StoreOwnRank(answer.body, info.kind)) {
            info.result = 1;
            outcome = true;
        }
    }
    Finish(info, outcome);
}
