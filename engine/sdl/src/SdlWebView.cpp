#include "engine/sdl/SdlWebView.h"

#include <cctype>
#include <cstdlib>

#include "engine/sdl/SdlWebViewService.h"

namespace engine::sdl {

namespace {

size_t findNoCase(const std::string& s, const std::string& what, size_t from) {
    if (what.empty() || s.size() < what.size()) return std::string::npos;
    for (size_t i = from; i + what.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < what.size() &&
               std::tolower(static_cast<unsigned char>(s[i + k])) == static_cast<unsigned char>(what[k])) {
            ++k;
        }
        if (k == what.size()) return i;
    }
    return std::string::npos;
}

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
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

std::string decodeEntities(const std::string& s) {
    static const struct {
        const char* name;
        const char* text;
    } kNamed[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        size_t semi = s.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out += s[i++];
            continue;
        }
        std::string name = s.substr(i + 1, semi - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            const char* digits = name.c_str() + (hex ? 2 : 1);
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
            if (end && *end == '\0' && end != digits) {
                appendUtf8(out, cp);
                done = true;
            }
        } else {
            for (const auto& n : kNamed) {
                if (name == n.name) {
                    out += n.text;
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            i = semi + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

}  // namespace

std::string SdlWebView::titleOf(const std::string& html) {
    size_t open = findNoCase(html, "<title", 0);
    while (open != std::string::npos) {
        char after = open + 6 < html.size() ? html[open + 6] : '\0';
        if (after == '>' || std::isspace(static_cast<unsigned char>(after))) break;
        open = findNoCase(html, "<title", open + 6);  // <titlefoo> is another element
    }
    if (open == std::string::npos) return "";
    size_t start = html.find('>', open);
    if (start == std::string::npos) return "";
    ++start;
    size_t close = findNoCase(html, "</title", start);
    if (close == std::string::npos) return "";
    std::string text = decodeEntities(html.substr(start, close - start));
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

void SdlWebView::loadURL(const std::string& url) {
    m_url = url;
    m_title.clear();
    ++m_generation;
    m_finished = false;
    m_succeeded = false;
    m_service.fetch(*this, m_generation);
}

void SdlWebView::loaded(uint64_t generation, bool succeeded, const std::string& title) {
    if (generation != m_generation) return;
    m_finished = true;
    m_succeeded = succeeded;
    m_title = succeeded ? title : std::string();
}

void SdlWebView::setMargins(int left, int top, int right, int bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

bool SdlWebView::rectIn(int frameWidth, int frameHeight, int& x, int& y, int& w, int& h) const {
    x = m_left;
    y = m_top;
    w = frameWidth - m_left - m_right;
    h = frameHeight - m_top - m_bottom;
    return w > 0 && h > 0;
}

}  // namespace engine::sdl
