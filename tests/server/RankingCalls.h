#pragma once
// The requests of the game's ranking client, spoken to a test's server, and
// readers for its XML answers (parsed with tinyxml2, as the game parses them).
//
//   RankingCalls::Encode(text)                     percent-encode every byte but letters, digits and "-._~"
//   RankingCalls::Form({{name, value}, ...})       an encoded form body, fields in the given order
//   RankingCalls::Key(uuid, password, score, off)  the submit key, computed here with OpenSSL's MD5
//   calls.Post(path, fields)                       POST a form; the reply
//   calls.Register(uuid, name, password)           register; password := the issued one
//   calls.Board(path, uuid, password, mode)        a ranking request with kvs and reverse=1
//   calls.Submit(uuid, password, mode, score)      submit with a good key (offset given at construction)
//   RankingCalls::Child(body, name)                text of the root's child `name` ("" when absent)
//   RankingCalls::Items(body, items)               the <item> run of a list answer

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "HttpProbe.h"

class RankingCalls {
public:
    struct _tItem {
        long rank = 0;
        std::string name;
        long score = 0;
        int me = -1;  // -1: no "me" child
    };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kLogin = "/kestrin/login.php";
    static constexpr const char* kRegister = "/kestrin/register.php";
    static constexpr const char* kTop = "/kestrin/kvs_top100_2_2.php";
    static constexpr const char* kAround = "/kestrin/kvs_my_top100_2_2.php";
    static constexpr const char* kScore = "/kestrin/kvs_score_2_2.php";
    static constexpr const char* kOnlyRank = "/kestrin/kvs_onlyrank_2_2.php";

    // from: the loopback address the requests come from.
    RankingCalls(int port, int keyOffset, const char* from = HttpProbe::kHost)
        : m_port(port), m_keyOffset(keyOffset), m_from(from) {}

    static std::string Encode(const std::string& text);
    static std::string Form(const Fields& fields);
    static std::string Key(const std::string& uuid, const std::string& password, long score, int offset);
    static std::string Child(const std::string& body, const char* name);
    static bool Items(const std::string& body, std::vector<_tItem>& items);

    HttpProbe::_tReply Post(const std::string& path, const Fields& fields) const;
    bool Register(const std::string& uuid, const std::string& name, std::string& password) const;
    HttpProbe::_tReply Board(const std::string& path, const std::string& uuid, const std::string& password,
                             int mode) const;
    HttpProbe::_tReply Submit(const std::string& uuid, const std::string& password, int mode, long score,
                              bool reverse = true) const;

private:
    int m_port;
    int m_keyOffset;
    const char* m_from;
};
