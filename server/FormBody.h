#pragma once
// The fields of an application/x-www-form-urlencoded request body.
//
//   FormBody::Parse(body, form[, maxValueBytes])   false for malformed text (see below); form is then empty
//   form.Has(name)                whether the field was sent
//   form.Get(name)                the decoded value, "" when the field is absent
//   form.Size()                   number of fields
//
// A body is "name=value" pairs joined by '&'. Values and names are decoded with
// the form rules: '+' is a space and "%XY" is the byte 0xXY. Malformed: a '%' not
// followed by two hexadecimal digits, a pair without '=', an empty pair, an empty
// name, a name sent twice, more than kMaxFields pairs, a name longer than
// kMaxNameBytes or a decoded value longer than kMaxValueBytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FormBody {
public:
    static constexpr size_t kMaxFields = 16;
    static constexpr size_t kMaxNameBytes = 32;
    static constexpr size_t kMaxValueBytes = 256;

    // maxValueBytes: a request that carries a larger value (a play record) gives its own.
    static bool Parse(std::string_view body, FormBody& form, size_t maxValueBytes = kMaxValueBytes);

    bool Has(std::string_view name) const;
    const std::string& Get(std::string_view name) const;
    size_t Size() const { return m_fields.size(); }

private:
    static bool Decode(std::string_view text, size_t limit, std::string& out);

    std::vector<std::pair<std::string, std::string>> m_fields;
};
