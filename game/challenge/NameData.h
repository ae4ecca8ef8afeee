#pragma once
// NameData: the 513 nicknames a computer opponent's name is drawn from, a constant
// list reached through one lazily created instance. Each is 1 to 8 characters of
// Latin letters (half- or full-width), digits, katakana, hiragana or kanji (UTF-8);
// two of them occur twice.
//
//   NameData::getInstance()     the single instance (created on first use, thread-safe)
//   GetName(index)              a copy of nickname min(index, 512)
//   kNameCount                  nicknames in the list (513)

#include <string>

class NameData {
public:
    static constexpr unsigned int kNameCount = 513;

    virtual ~NameData() = default;

    static NameData* getInstance();

    std::string GetName(unsigned int index) const;

protected:
    NameData() = default;
};
