#pragma once
// An XML property list value: dictionary, array, string, integer, real, boolean,
// date or data (dates and data are kept as their text).
//
//   PropertyList::parse(xml, out, error)     parse a whole document; false with a message on error
//   PropertyList::load(path, out, error)     read a file through services().files and parse it
//   type() / isDict() / isArray() ...        what the value is
//   get(key)                                 member of a dictionary, or null
//   at(i) / size()                           element of an array / count of members or elements
//   asString() / asInt() / asFloat() / asBool()   the value; texts of numbers convert,
//                                            anything else gives "" / 0 / false
//   keys()                                   dictionary keys in document order

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PropertyList {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Date, Data };

    static bool parse(const std::string& xml, PropertyList& out, std::string& error);
    static bool load(const std::string& path, PropertyList& out, std::string& error);

    Type type() const { return m_type; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }
    const PropertyList* get(const std::string& key) const;
    const PropertyList* at(size_t index) const;
    size_t size() const;
    std::vector<std::string> keys() const;
    std::string asString() const;
    long long asInt() const;
    double asFloat() const;
    bool asBool() const;

    // Building values (used by the parser and by tests).
    void setScalar(Type type, std::string text);
    void setDict();
    void setArray();
    PropertyList& addMember(std::string key);
    PropertyList& addElement();

private:
    Type m_type = Type::None;
    std::string m_text;
    std::vector<std::pair<std::string, std::unique_ptr<PropertyList>>>
        m_members;  // dict or array (empty keys)
};

}  // namespace engine
