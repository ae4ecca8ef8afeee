/*
 * Reads XML text into a tree of elements and answers lookups on it. Parse() runs an XmlParser over
 * the text, starting with content() on the unnamed m_root; content() and element() then call each
 * other, moving the shared cursor p forward and appending to the parent's m_children. The first
 * failure unwinds the whole recursion through false returns, and Parse() then empties the tree.
 * Lookups need only the finished nodes, through m_children, m_parent and m_index.
 */
#include "tinyxml2.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tinyxml2 {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Defined by what ends a name, so bytes above 127 pass and UTF-8 names work without being decoded.
bool IsNameChar(char c) {
    return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '\0';
}
// Splits the code point into six-bit groups behind a lead byte: 0x20AC becomes E2 82 AC. The
// caller admits nothing above 0x10FFFF, so four bytes are enough.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// A recursive-descent reader over the whole text; depth is bounded so that a
// hostile document cannot exhaust the stack.
struct XmlParser {
    static constexpr int kMaxDepth = 256;

    // Stays at the start while p moves, so that element() can count the lines before a tag.
    const char* begin;
    const char* p;
    const char* end;
    // When false, references are copied as written: "&amp;" stays five characters.
    bool entities;
    std::string error;

    // Keeps the first reason, and returns false so that callers can report and leave in one
    // statement.
    bool fail(const char* why) {
        if (error.empty()) error = why;
        return false;
    }
    // The length is checked first because the text is bounded by end and need not finish with a
    // null byte.
    bool starts(const char* s) const {
        size_t n = std::strlen(s);
        return static_cast<size_t>(end - p) >= n && std::memcmp(p, s, n) == 0;
    }
    // On success p stands just behind the marker, which callers rely on to find where the skipped
    // part ended.
    bool skipPast(const char* s) {
        size_t n = std::strlen(s);
        while (static_cast<size_t>(end - p) >= n) {
            if (std::memcmp(p, s, n) == 0) {
                p += n;
                return true;
            }
            ++p;
        }
        return fail("unterminated markup");
    }
    // Text up to the next '<', with references resolved.
    bool text(std::string& out) {
        while (p < end && *p != '<') {
            if (*p == '&' && entities) {
                const char* semi = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
                // memchr may find a semicolon far away that belongs to other text. The limit
                // leaves at most 11 characters between "&" and ";", and makes a bare "&" an error.
                if (!semi || semi - p > 12) return fail("bad character reference");
                std::string ref(p + 1, semi);
                if (ref == "lt") out += '<';
                else if (ref == "gt") out += '>';
                else if (ref == "amp") out += '&';
                else if (ref == "quot") out += '"';
                else if (ref == "apos") out += '\'';
                else if (ref.size() > 1 && ref[0] == '#') {
                    uint32_t cp = 0;
                    bool hex = ref[1] == 'x' || ref[1] == 'X';
                    size_t i = hex ? 2 : 1;
                    // Only "&#x;" ends here: hex sets i to 2, which is already the size of the
                    // reference.
                    if (i >= ref.size()) return fail("bad character reference");
                    for (; i < ref.size(); ++i) {
                        char c = ref[i];
                        int d = c >= '0' && c <= '9' ? c - '0'
                                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                               : -1;
                        if (d < 0) return fail("bad character reference");
                        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
                        // Checked after every digit, so cp cannot overflow however many digits
                        // follow. "&#65;" takes cp through 6 to 65, the letter A.
                        if (cp > 0x10FFFF) return fail("bad character reference");
                    }
                    AppendUtf8(out, cp);
                } else {
                    return fail("unknown entity");
                }
                p = semi + 1;
            } else {
                out += *p++;
            }
        }
        return true;
    }
    // Text split by a comment is joined again: "a", a comment and "b" make one node "ab". Without
    // this GetText(), which looks only at the first child, would return just "a". A blank run is
    // dropped before any joining.
    static void addText(XMLElement& parent, std::string&& t) {
        bool blank = true;
        for (char c : t) blank = blank && IsSpace(c);
        if (blank) return;
        if (!parent.m_children.empty() && parent.m_children.back().isText) {
            parent.m_children.back().text += t;
            return;
        }
        XMLElement::_tChild child;
        child.isText = true;
        child.text = std::move(t);
        parent.m_children.push_back(std::move(child));
    }
    // Children of parent until its end tag (or the end of the text for the document).
    bool content(XMLElement& parent, int depth, bool top) {
        // The document is depth 0 and the root element's content depth 1, so 256 nested elements
        // pass and the content of a 257th fails.
        if (depth > kMaxDepth) return fail("elements nested too deeply");
        while (p < end) {
            if (*p != '<') {
                std::string t;
                if (!text(t)) return false;
                if (top) {
                    for (char c : t) {
                        if (!IsSpace(c)) return fail("text outside the root element");
                    }
                } else {
                    addText(parent, std::move(t));
                }
                continue;
            }
            // The longer openings must be tested before the plain "<!" below, which would match
            // comments and CDATA too.
            if (starts("<!--")) {
                p += 4;
                if (!skipPast("-->")) return false;
            } else if (starts("<![CDATA[")) {
                if (top) return fail("CDATA outside the root element");
                p += 9;
                const char* from = p;
                if (!skipPast("]]>")) return false;
                // skipPast() left p behind the three characters of "]]>", which are not part of
                // the text.
                std::string t(from, p - 3);
                // Added directly and not through addText(), so a blank or empty section still
                // makes a node of its own.
                XMLElement::_tChild child;
                child.isText = true;
                child.text = std::move(t);
                parent.m_children.push_back(std::move(child));
            } else if (starts("<?")) {
                p += 2;
                if (!skipPast("?>")) return false;
            } else if (starts("<!")) {
                // A DOCTYPE, possibly with an internal subset in brackets.
                int brackets = 0;
                // A ">" inside the brackets belongs to an inner declaration. In "<!DOCTYPE a
                // [<!ELEMENT a ANY>]>" the first ">" is met with brackets at 1 and passed over;
                // the second ends the declaration.
                for (p += 2; p < end; ++p) {
                    if (*p == '[') ++brackets;
                    else if (*p == ']') --brackets;
                    else if (*p == '>' && brackets <= 0) break;
                }
                if (p >= end) return fail("unterminated declaration");
                ++p;
            } else if (starts("</")) {
                if (top) return fail("end tag without a start tag");
                p += 2;
                const char* from = p;
                while (p < end && IsNameChar(*p)) ++p;
                // parent is the innermost open element, so comparing with its name alone enforces
                // proper nesting.
                if (std::string(from, p) != parent.m_name) return fail("mismatched end tag");
                while (p < end && IsSpace(*p)) ++p;
                if (p >= end || *p != '>') return fail("malformed end tag");
                ++p;
                return true;
            } else {
                if (!element(parent, depth + 1)) return false;
            }
        }
        // Running out of text is the normal end for the document but an error inside an element,
        // which has to leave through its end tag above.
        if (!top) return fail("unterminated element");
        return true;
    }
    // Expects p on the "<" of a start tag and leaves it behind the whole element, children and end
    // tag included.
    bool element(XMLElement& parent, int depth) {
        ++p;  // '<'
        const char* from = p;
        while (p < end && IsNameChar(*p)) ++p;
        if (p == from) return fail("element without a name");
        // Each element has its own allocation, so the m_parent pointers of its children stay valid
        // when the vector holding it grows.
        auto e = std::make_unique<XMLElement>();
        e->m_name.assign(from, p);
        e->m_parent = &parent;
        e->m_line = 1 + static_cast<int>(std::count(begin, from, '\n'));
        // Attributes: name="value" or name='value', skipped.
        for (;;) {
            while (p < end && IsSpace(*p)) ++p;
            if (p >= end) return fail("unterminated start tag");
            if (*p == '>' || *p == '/') break;
            while (p < end && IsNameChar(*p)) ++p;
            while (p < end && IsSpace(*p)) ++p;
            if (p >= end || *p != '=') return fail("attribute without a value");
            ++p;
            while (p < end && IsSpace(*p)) ++p;
            if (p >= end || (*p != '"' && *p != '\'')) return fail("attribute value without quotes");
            // Only the quote that opened the value ends it, so the other kind, ">" and "/" may
            // stand inside.
            char quote = *p++;
            while (p < end && *p != quote) ++p;
            if (p >= end) return fail("unterminated attribute value");
            ++p;
        }
        bool empty = *p == '/';
        if (empty) {
            ++p;
            if (p >= end || *p != '>') return fail("malformed empty element");
        }
        ++p;
        // Taken before e gives up ownership, since the children are read after the move. m_index
        // must likewise be set before the push, while the size is still the new child's position.
        XMLElement* raw = e.get();
        XMLElement::_tChild child;
        child.element = std::move(e);
        raw->m_index = parent.m_children.size();
        parent.m_children.push_back(std::move(child));
        return empty || content(*raw, depth, false);
    }
};

// The pointer leads into the node and is good only until the next Parse() or the end of the
// document.
const char* XMLElement::GetText() const {
    if (m_children.empty() || !m_children.front().isText) return nullptr;
    return m_children.front().text.c_str();
}

const XMLElement* XMLElement::FirstChildElement(const char* name) const {
    for (const _tChild& c : m_children) {
        if (!c.isText && (!name || c.element->m_name == name)) return c.element.get();
    }
    return nullptr;
}

XMLElement* XMLElement::FirstChildElement(const char* name) {
    // The cast removes only the const added on this same line; the object itself was not const.
    return const_cast<XMLElement*>(static_cast<const XMLElement*>(this)->FirstChildElement(name));
}

// Starts just behind its own position, which stays right because children are only appended or
// cleared all together. Text nodes between elements are passed over.
const XMLElement* XMLElement::NextSiblingElement(const char* name) const {
    if (!m_parent) return nullptr;
    const auto& siblings = m_parent->m_children;
    for (size_t i = m_index + 1; i < siblings.size(); ++i) {
        const _tChild& c = siblings[i];
        if (!c.isText && (!name || c.element->m_name == name)) return c.element.get();
    }
    return nullptr;
}

XMLElement* XMLElement::NextSiblingElement(const char* name) {
    return const_cast<XMLElement*>(static_cast<const XMLElement*>(this)->NextSiblingElement(name));
}

XMLDocument::XMLDocument(bool processEntities, Whitespace) : m_entities(processEntities) {}

// The old tree goes first, even if this call then fails, so element pointers from an earlier
// Parse() become invalid.
XMLError XMLDocument::Parse(const char* text, size_t length) {
    m_root.m_children.clear();
    m_error.clear();
    if (!text) {
        m_error = "no text";
        return XML_ERROR_EMPTY_DOCUMENT;
    }
    // The default length means that the text ends with a null byte.
    if (length == static_cast<size_t>(-1)) length = std::strlen(text);
    // A byte-order mark is allowed before the document.
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    XmlParser parser{text, text, text + length, m_entities, {}};
    bool ok = parser.content(m_root, 0, true);
    // Text holding only comments or declarations is well-formed, yet has no element and is
    // reported as an empty document.
    if (ok && !m_root.FirstChildElement()) {
        m_error = "no root element";
        return XML_ERROR_EMPTY_DOCUMENT;
    }
    if (!ok) {
        // Elements read before the error are dropped, so a failed Parse() never leaves a partial
        // tree.
        m_root.m_children.clear();
        m_error = parser.error.empty() ? "not well-formed" : parser.error;
        return XML_ERROR_PARSING;
    }
    return XML_SUCCESS;
}

}  // namespace tinyxml2
