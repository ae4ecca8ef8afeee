/*
 * Builds the client's form requests, posts them and reads values out of the XML answers. Register,
 * Board and Submit all go through Post, which encodes the fields with Form. Submit also adds a key
 * made by Key from the values it sends. A password obtained from Register is what Board and Submit
 * need next. The calls change no member, and each answer is parsed into a document of its own.
 */
#include "RankingCalls.h"

#include <openssl/evp.h>
#include <tinyxml2.h>

#include <cstdio>

std::string RankingCalls::Encode(const std::string& text) {
    std::string out;
    // Unsigned, so that a byte from 0x80 up prints as two hex digits instead of a sign-extended
    // number: 0xe3 gives %E3. A space becomes %20, not "+".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

std::string RankingCalls::Form(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each field adds at least "=", so an empty body can only mean the first field.
        if (!body.empty()) body += '&';
        body += Encode(name) + "=" + Encode(value);
    }
    return body;
}

std::string RankingCalls::Key(const std::string& uuid, const std::string& password, long score, int offset) {
    // The sum is made unsigned because signed overflow is undefined. It wraps at 32 bits: score
    // 2147483647 with offset 1 is hashed as "-2147483648" followed by the password.
    std::string text = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(score) + static_cast<uint32_t>(offset))) + password;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    // The uuid's fourth and fifth characters take the place of the first two hex digits:
    // "a1b2c3d4-0000" gives "2c" and the 30 digits left, 32 in all. The size test keeps substr
    // from throwing on a uuid shorter than three; up to three characters, the key is just the 30
    // digits.
    return (uuid.size() > 3 ? uuid.substr(3, 2) : std::string()) + hex.substr(2);
}

std::string RankingCalls::Child(const std::string& body, const char* name) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(body.c_str(), body.size()) != tinyxml2::XML_SUCCESS) return "";
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    const tinyxml2::XMLElement* child = root ? root->FirstChildElement(name) : nullptr;
    // GetText is null for an element without text, and a std::string must not be built from null.
    // Absent, empty and unparsable thus all read as "".
    return child && child->GetText() ? child->GetText() : "";
}

bool RankingCalls::Items(const std::string& body, std::vector<_tItem>& items) {
    // Cleared first, so a failed parse does not leave the entries of an earlier answer.
    items.clear();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(body.c_str(), body.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return false;
    for (const auto* item = root->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) {
        auto text = [item](const char* name) -> std::string {
            const auto* child = item->FirstChildElement(name);
            return child && child->GetText() ? child->GetText() : "";
        };
        _tItem entry;
        entry.rank = std::atol(text("rank").c_str());
        entry.name = text("name");
        entry.score = std::atol(text("score").c_str());
        // An entry without the child keeps -1, which stays distinct from a "me" of 0.
        if (item->FirstChildElement("me")) entry.me = std::atoi(text("me").c_str());
        items.push_back(entry);
    }
    return true;
}

HttpProbe::_tReply RankingCalls::Post(const std::string& path, const Fields& fields) const {
    HttpProbe::_tReply reply;
    HttpProbe::Post(m_port, path, Form(fields), reply, "application/x-www-form-urlencoded", m_from);
    return reply;
}

bool RankingCalls::Register(const std::string& uuid, const std::string& name, std::string& password) const {
    HttpProbe::_tReply reply = Post(kRegister, {{"uuid", uuid}, {"name", name}});
    // Overwritten on a refusal too: the caller's old password is then lost.
    password = Child(reply.body, "power");
    return reply.status == 200 && !password.empty();
}

HttpProbe::_tReply RankingCalls::Board(const std::string& path, const std::string& uuid,
                                       const std::string& password, int mode) const {
    return Post(path, {{"kvs", "YsjgtyuT"},
                       {"uuid", uuid},
                       {"password", password},
                       {"mode", std::to_string(mode)},
                       {"reverse", "1"}});
}

HttpProbe::_tReply RankingCalls::Submit(const std::string& uuid, const std::string& password, int mode, long score,
                                        bool reverse) const {
    // The key is computed from the same uuid, password and score that are sent beside it.
    Fields fields = {{"kvs", "YsjgtyuT"},
                     {"uuid", uuid},
                     {"password", password},
                     {"score", std::to_string(score)},
                     {"mode", std::to_string(mode)},
                     {"point", Key(uuid, password, score, m_keyOffset)}};
    if (reverse) fields.push_back({"reverse", "1"});
    return Post(kScore, fields);
}
