/*
 * Builds each answer as one string: the prolog, a root element whose children are written by
 * Element and Number, and a closing line feed. Text and numbers both go through Escape, while tag
 * names are written exactly as given, so tags must stay literals chosen here. No state is kept
 * between calls, so worker threads can build answers at the same time.
 */
#include "XmlAnswer.h"

namespace {

constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void Element(std::string& out, std::string_view tag, std::string_view text) {
    out += '<';
    out += tag;
    out += '>';
    XmlAnswer::Escape(text, out);
    out += "</";
    out += tag;
    out += '>';
}

void Number(std::string& out, std::string_view tag, int64_t value) { Element(out, tag, std::to_string(value)); }

}  // namespace

// Appends to out without clearing it, so Element can escape straight into a half-built document.
// The bytes of a multi-byte UTF-8 character are all 0x80 or above, match no case and pass through
// unchanged.
void XmlAnswer::Escape(std::string_view text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

std::string XmlAnswer::Login(std::string_view name) {
    std::string out(kProlog);
    out += "<login>";
    Element(out, "name", name);
    out += "</login>\n";
    return out;
}

std::string XmlAnswer::Register(std::string_view password) {
    std::string out(kProlog);
    out += "<register>";
    Element(out, "power", password);
    out += "</register>\n";
    return out;
}

std::string XmlAnswer::Standing(int64_t rank, int64_t score) {
    std::string out(kProlog);
    out += "<standing>";
    Number(out, "rank", rank);
    Number(out, "score", score);
    out += "</standing>\n";
    return out;
}

std::string XmlAnswer::List(const std::vector<_tEntry>& entries, int me, bool marks) {
    std::string out(kProlog);
    // An estimate that saves reallocations, not a limit: 100 entries reserve 39 + 24 + 8000 bytes,
    // and longer names just make the string grow.
    out.reserve(out.size() + 24 + entries.size() * 80);
    out += "<ranking>\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        out += "<item>";
        Number(out, "rank", entries[i].rank);
        Element(out, "name", entries[i].name);
        Number(out, "score", entries[i].score);
        // With me at -1 no index matches and no entry is marked. The value written is the
        // zero-based index, not the rank.
        if (static_cast<int>(i) == me) Number(out, "me", me);
        if (marks) Number(out, "verified", entries[i].verified ? 1 : 0);
        out += "</item>\n";
    }
    out += "</ranking>\n";
    return out;
}

std::string XmlAnswer::Seed(int64_t id, uint32_t value, int64_t issued, int64_t expires, std::string_view seal) {
    std::string out(kProlog);
    out += "<seed>";
    Number(out, "id", id);
    Number(out, "value", value);
    Number(out, "issued", issued);
    Number(out, "expires", expires);
    Element(out, "seal", seal);
    out += "</seed>\n";
    return out;
}

std::string XmlAnswer::ProofVerified(int64_t score) {
    std::string out(kProlog);
    out += "<proof>";
    Number(out, "verified", 1);
    Number(out, "score", score);
    out += "</proof>\n";
    return out;
}

std::string XmlAnswer::ProofRefused(std::string_view reason) {
    std::string out(kProlog);
    out += "<proof>";
    Number(out, "verified", 0);
    Element(out, "reason", reason);
    out += "</proof>\n";
    return out;
}
