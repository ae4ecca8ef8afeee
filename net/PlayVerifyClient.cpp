/*
 * Asks the ranking service for play seeds and sends it proofs, both as form posts. RequestSeed and
 * SendProof check their arguments, build their own fields and go through Post, which puts the
 * account in front and hands the request to the HTTP client. The answer is parsed into a ticket or
 * an outcome for the caller's callback. When either returns false, nothing was sent and the
 * callback is not called. Both share s_notOffered: a 404 to one of them stops the requests of both
 * until ResetLaunch.
 */
#include "PlayVerifyClient.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <memory>

#include "DB_Login.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#include "WallClock.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

namespace {

const char* const kPathSeed = "/treeline/play_seed.php";
const char* const kPathProof = "/treeline/play_proof.php";
constexpr int kTimeoutSeconds = 10;
// Seconds of a seed's lifetime kept back for playing the game and sending its proof.
constexpr int64_t kPlayReserveSeconds = 600;

bool s_notOffered = false;

TrindleNetInterfaceEngine* Service() {
    // The dispatcher may hold another kind of interface; the cast then gives null and no request
    // is made.
    auto* engineNet =
        dynamic_cast<TrindleNetInterfaceEngine*>(TrindleNetDispatcher::getInstance()->GetInterface());
    if (engineNet == nullptr || engineNet->GetBaseUrl().empty()) return nullptr;
    return engineNet;
}

bool Account(std::string& uuid, std::string& password) {
    return DB_Login::getInstance()->GetUUID(uuid) && DB_Login::getInstance()->GetPassword(password);
}

// Only the value is encoded, so the name has to be plain form text already.
std::string Field(const char* name, const std::string& value) {
    return std::string("&") + name + "=" + TrindleNetInterfaceEngine::EncodeFormValue(value);
}

// The request with the account's fields first; false when it cannot be sent.
bool Post(const char* path, const char* tag, const std::string& fields,
          std::function<void(const engine::HttpAnswer&)> onAnswer) {
    if (s_notOffered) return false;
    TrindleNetInterfaceEngine* service = Service();
    engine::HttpClient* http = engine::services().http;
    std::string uuid, password;
    if (service == nullptr || http == nullptr || !Account(uuid, password)) return false;
    // fields is joined on directly, so it has to begin with & and be encoded already.
    const std::string body =
        "uuid=" + TrindleNetInterfaceEngine::EncodeFormValue(uuid) + Field("password", password) + fields;
    engine::HttpRequest request = service->CreateRequest(service->GetBaseUrl() + path, body);
    request.tag = tag;
    request.connectTimeout = kTimeoutSeconds;
    request.readTimeout = kTimeoutSeconds;
    request.onAnswer = std::move(onAnswer);
    http->post(std::move(request));
    return true;
}

// A decimal number of digits only (no sign, no blanks), at most max; false otherwise.
bool ReadDecimal(const char* text, uint64_t max, uint64_t& value) {
    if (text == nullptr || *text == '\0') return false;
    uint64_t v = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(*c - '0');
        // Tests v * 10 + digit against max without computing it, so nothing overflows. With max
        // 4294967295 and v 429496729, digit 5 passes, while digit 6 lowers the quotient to
        // 429496728 and is refused. max has to be at least 9, or max - digit would wrap.
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

// Null for a null parent, a missing child or one without text, so the result of Root can be passed
// in unchecked.
const char* ChildText(const tinyxml2::XMLElement* parent, const char* name) {
    const tinyxml2::XMLElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    return child ? child->GetText() : nullptr;
}

// The element returned belongs to doc, so doc has to outlive it.
const tinyxml2::XMLElement* Root(tinyxml2::XMLDocument& doc, const std::string& body, const char* name) {
    if (doc.Parse(body.data(), body.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    return root != nullptr && std::string(root->Name()) == name ? root : nullptr;
}

}  // namespace

bool PlayVerifyClient::IsOffered() {
    return !s_notOffered;
}

void PlayVerifyClient::ResetLaunch() {
    s_notOffered = false;
}

// now is in WallClock seconds, while the service's times are in milliseconds. ticket is written
// only after every check has passed.
bool PlayVerifyClient::ParseSeed(const std::string& body, int mode, int start, int64_t now,
                                 PlayTicket& ticket) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Root(doc, body, "seed");
    if (root == nullptr) return false;
    // The largest int64_t, so the casts below keep their values.
    const uint64_t kMaxId = 9223372036854775807ull;
    uint64_t id = 0, value = 0, issued = 0, expires = 0;
    if (!ReadDecimal(ChildText(root, "id"), kMaxId, id) || id == 0) return false;
    if (!ReadDecimal(ChildText(root, "value"), 4294967295ull, value)) return false;
    if (!ReadDecimal(ChildText(root, "issued"), kMaxId, issued)) return false;
    // Requiring expires to be later also keeps the unsigned subtraction below from wrapping.
    if (!ReadDecimal(ChildText(root, "expires"), kMaxId, expires) || expires <= issued) return false;
    const char* seal = ChildText(root, "seal");
    if (seal == nullptr || !PlayTicket::ValidSeal(seal) || !PlayTicket::ValidSlot(mode, start)) return false;
    PlayTicket read;
    read.id = static_cast<int64_t>(id);
    read.seed = static_cast<uint32_t>(value);
    read.issued = static_cast<int64_t>(issued);
    read.expires = static_cast<int64_t>(expires);
    read.seal = seal;
    read.mode = mode;
    read.start = start;
    // By this machine's clock, so that a service clock set apart from ours changes nothing.
    const int64_t lifetime = static_cast<int64_t>((expires - issued) / 1000);
    // The reserve is 600 seconds, but at most half the lifetime, so that a short seed can still be
    // used. A lifetime of 3600 leaves 3000 seconds to start a game, one of 900 leaves 450. Below
    // one second usableUntil equals now, which IsUsable refuses.
    const int64_t reserve = lifetime / 2 < kPlayReserveSeconds ? lifetime / 2 : kPlayReserveSeconds;
    read.usableUntil = now + lifetime - reserve;
    ticket = std::move(read);
    return true;
}

// The status chooses the outcome and the body only refines it. A body that is not a proof document
// leaves verified null.
void PlayVerifyClient::ParseProof(long status, const std::string& body, _tProofAnswer& answer) {
    answer.status = status;
    answer.reason.clear();
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = Root(doc, body, "proof");
    const char* verified = ChildText(root, "verified");
    switch (status) {
        case 200:
            // A 200 alone is not enough: without a verified element reading 1 it counts as failed,
            // and PlayProofSender keeps the ticket.
            answer.outcome = verified != nullptr && std::string(verified) == "1" ? ProofOutcome::kVerified
                                                                                 : ProofOutcome::kFailed;
            break;
        case 422: {
            const char* reason = ChildText(root, "reason");
            answer.outcome = ProofOutcome::kRefused;
            answer.reason = reason != nullptr && *reason != '\0' ? reason : "no reason given";
            break;
        }
        // This and 401 count as refused, so PlayProofSender gives the ticket up instead of sending
        // it again.
        case 400:
            answer.outcome = ProofOutcome::kRefused;
            answer.reason = "malformed request";
            break;
        case 401:
            answer.outcome = ProofOutcome::kRefused;
            answer.reason = "unknown account";
            break;
        case 404:
            answer.outcome = ProofOutcome::kAbsent;
            break;
        case 503:
            answer.outcome = ProofOutcome::kBusy;
            break;
        default:
            answer.outcome = ProofOutcome::kFailed;
            break;
    }
}

// Uses the URL-safe alphabet and no padding, so the text can stand in a form body without further
// encoding.
std::string PlayVerifyClient::Base64Url(const uint8_t* data, size_t size) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    // The exact length without padding: 1 byte gives 2 characters, 2 give 3, 3 give 4.
    out.reserve((size * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v =
            static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left fills one character and two bits of the next, the rest being zero: FF becomes
    // _w.
    if (size - i == 1) {
        const uint32_t v = static_cast<uint32_t>(data[i]) << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
    } else if (size - i == 2) {
        const uint32_t v = static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

bool PlayVerifyClient::RequestSeed(int mode, int start, SeedDone done) {
    if (!PlayTicket::ValidSlot(mode, start)) return false;
    const std::string fields = "&mode=" + std::to_string(mode) + "&start=" + std::to_string(start);
    // mode and start are captured because ParseSeed takes them from the request, not from the
    // answer.
    return Post(kPathSeed, "play_seed", fields, [mode, start, done](const engine::HttpAnswer& answer) {
        PlayTicket ticket;
        // Remains for a failed transfer, for a status not listed below and for a 200 whose body
        // ParseSeed rejects.
        SeedOutcome outcome = SeedOutcome::kFailed;
        if (answer.succeeded && answer.status == 200 &&
            ParseSeed(answer.body, mode, start, WallClock::Now(), ticket)) {
            outcome = SeedOutcome::kTicket;
        } else if (answer.succeeded && answer.status == 404) {
            outcome = SeedOutcome::kAbsent;
        } else if (answer.succeeded &&
                   (answer.status == 400 || answer.status == 401 || answer.status == 429)) {
            outcome = SeedOutcome::kRefused;
        }
        if (outcome == SeedOutcome::kAbsent) {
            s_notOffered = true;
            engine::log("play seeds: not offered by the ranking service");
        } else if (outcome != SeedOutcome::kTicket) {
            engine::logDebug("play seed (mode %d start %d): no ticket (status %ld%s%s)", mode, start,
                             answer.status, answer.error.empty() ? "" : ", ", answer.error.c_str());
        }
        // Without kTicket the ticket is still the default one, whose id 0 IsUsable refuses.
        if (done) done(outcome, ticket);
    });
}

bool PlayVerifyClient::SendProof(int mode, int64_t score, const PlayTicket& ticket,
                                 const std::vector<uint8_t>& record, ProofDone done) {
    // The ticket's own mode has to be the one sent, and an empty record proves nothing.
    if (!PlayTicket::ValidSlot(mode, ticket.start) || ticket.mode != mode || record.empty()) return false;
    // The numbers and the Base64Url text need no encoding; the seal goes through Field.
    const std::string fields = "&mode=" + std::to_string(mode) + "&score=" + std::to_string(score) +
                               "&seed_id=" + std::to_string(ticket.id) + Field("seal", ticket.seal) +
                               "&record=" + Base64Url(record.data(), record.size());
    return Post(kPathProof, "play_proof", fields, [done](const engine::HttpAnswer& answer) {
        _tProofAnswer parsed;
        // A failed transfer has no status to judge, so parsed then stays as constructed.
        if (answer.succeeded) {
            ParseProof(answer.status, answer.body, parsed);
        }
        if (parsed.outcome == ProofOutcome::kAbsent) {
            s_notOffered = true;
            engine::log("play proofs: not offered by the ranking service");
        }
        if (done) done(parsed);
    });
}
