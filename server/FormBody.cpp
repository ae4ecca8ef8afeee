/*
 * Splits a form body into decoded pairs, kept in order of arrival and searched one by one. Parse
 * cuts at '&' and the first '=' before Decode runs, so "%26" or "%3D" becomes data, not a
 * separator.
 */
#include "FormBody.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Get returns a reference, so an absent field needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

bool FormBody::Decode(std::string_view text, size_t limit, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%') {
            // "%41" gives 4 * 16 + 1 = 65, 'A'; a '%' too near the end fails before its digits are
            // read.
            if (i + 2 >= text.size()) return false;
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (out.size() >= limit) return false;
        out.push_back(c);
    }
    return true;
}

bool FormBody::Parse(std::string_view body, FormBody& form, size_t maxValueBytes) {
    form.m_fields.clear();
    if (body.empty()) return true;
    size_t start = 0;
    while (true) {
        size_t end = body.find('&', start);
        std::string_view pair = body.substr(start, end == std::string_view::npos ? end : end - start);
        size_t eq = pair.find('=');
        std::string name, value;
        // The tests run left to right: Has needs the decoded name, so "a=1&%61=2" is refused as a
        // duplicate.
        bool ok = !pair.empty() && eq != std::string_view::npos && eq > 0 &&
                  form.m_fields.size() < kMaxFields && Decode(pair.substr(0, eq), kMaxNameBytes, name) &&
                  Decode(pair.substr(eq + 1), maxValueBytes, value) && !form.Has(name);
        if (!ok) {
            form.m_fields.clear();
            return false;
        }
        form.m_fields.emplace_back(std::move(name), std::move(value));
        if (end == std::string_view::npos) break;
        // After a trailing '&' start equals the body's size, and the empty pair found there fails
        // the form.
        start = end + 1;
    }
    return true;
}

bool FormBody::Has(std::string_view name) const {
    for (const auto& field : m_fields) {
        if (field.first == name) return true;
    }
    return false;
}

const std::string& FormBody::Get(std::string_view name) const {
    for (const auto& field : m_fields) {
        if (field.first == name) return field.second;
    }
    return kEmpty;
}
