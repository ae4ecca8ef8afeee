#pragma once
// The XML documents the service answers with. Every text is escaped, so a name
// holding '<' or '&' reaches the client as typed.
//
//   XmlAnswer::Login(name)             <login><name>name</name></login>
//   XmlAnswer::Register(password)      <register><power>password</power></register>
//   XmlAnswer::Standing(rank, score)   <standing><rank>rank</rank><score>score</score></standing>
//   XmlAnswer::List(entries, me[, marks])  <ranking> then one <item> per entry, with <me>i</me> in entry i == me;
//                                      marks: each item also carries <verified>1</verified> or <verified>0</verified>
//   XmlAnswer::Seed(id, value, issued, expires, seal)   <seed><id/><value/><issued/><expires/><seal/></seed>
//   XmlAnswer::ProofVerified(score)    <proof><verified>1</verified><score>score</score></proof>
//   XmlAnswer::ProofRefused(reason)    <proof><verified>0</verified><reason>reason</reason></proof>
//   XmlAnswer::Escape(text, out)       appends text with & < > " ' written as entity references

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XmlAnswer {
public:
    struct _tEntry {
        int64_t rank = 0;
        int64_t score = 0;
        std::string name;
        bool verified = false;  // the result was proven by a replay
    };

    static std::string Login(std::string_view name);
    static std::string Register(std::string_view password);
    static std::string Standing(int64_t rank, int64_t score);
    // me: index of the player's own entry, -1 when the player is not in the list.
    static std::string List(const std::vector<_tEntry>& entries, int me, bool marks = false);
    static std::string Seed(int64_t id, uint32_t value, int64_t issued, int64_t expires, std::string_view seal);
    static std::string ProofVerified(int64_t score);
    static std::string ProofRefused(std::string_view reason);
    static void Escape(std::string_view text, std::string& out);
};
