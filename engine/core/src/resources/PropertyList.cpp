/*
 * Reads XML property lists into a tree of typed values and answers queries on it. load fetches the
 * bytes and passes them to parse, which checks the XML and lets readValue fill the tree
 * recursively. Scalars keep their source text and are converted only when asked for, while
 * dictionaries and arrays share one ordered member list. Failures come back as false with a
 * message in error.
 */
#include "engine/resources/PropertyList.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "engine/services/Services.h"

namespace engine {

namespace {

bool readValue(const tinyxml2::XMLElement* e, PropertyList& out, std::string& error, int depth) {
    // Bounds the recursion, so deeply nested input ends in an error rather than exhausting the
    // stack.
    if (depth > 64) {
        error = "values nested too deeply";
        return false;
    }
    const char* name = e->Name();
    // GetText gives null for an element without text, so an empty string element becomes an empty
    // value.
    const char* text = e->GetText();
    std::string t = text ? text : "";
    using Type = PropertyList::Type;
    if (std::strcmp(name, "dict") == 0) {
        out.setDict();
        // Keys and values are siblings in turn. Each pass reads a key and the element after it,
        // and k = v then lets the loop step on to the next key.
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) {
                error = std::string("<dict> holds <") + k->Name() + "> where a <key> belongs (line " +
                        std::to_string(k->GetLineNum()) + ")";
                return false;
            }
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (!v) {
                error = "key \"" + std::string(k->GetText() ? k->GetText() : "") + "\" has no value (line " +
                        std::to_string(k->GetLineNum()) + ")";
                return false;
            }
            // The child is added before it is read. It lives in its own allocation, so this
            // reference stays valid while the parent's list grows.
            if (!readValue(v, out.addMember(k->GetText() ? k->GetText() : ""), error, depth + 1))
                return false;
            k = v;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out.setArray();
        for (const tinyxml2::XMLElement* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) {
            if (!readValue(v, out.addElement(), error, depth + 1)) return false;
        }
        return true;
    }
    // Number text is not checked here; text that is not a number reads as 0 later.
    if (std::strcmp(name, "string") == 0) return out.setScalar(Type::String, t), true;
    if (std::strcmp(name, "integer") == 0) return out.setScalar(Type::Integer, t), true;
    if (std::strcmp(name, "real") == 0) return out.setScalar(Type::Real, t), true;
    if (std::strcmp(name, "true") == 0) return out.setScalar(Type::Bool, "true"), true;
    if (std::strcmp(name, "false") == 0) return out.setScalar(Type::Bool, "false"), true;
    if (std::strcmp(name, "date") == 0) return out.setScalar(Type::Date, t), true;
    if (std::strcmp(name, "data") == 0) return out.setScalar(Type::Data, t), true;
    error = std::string("unknown value <") + name + "> (line " + std::to_string(e->GetLineNum()) + ")";
    return false;
}

}  // namespace

// Clears out first and again if reading fails halfway, so a failed parse leaves no partial tree
// behind.
bool PropertyList::parse(const std::string& xml, PropertyList& out, std::string& error) {
    out = PropertyList();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "unknown error");
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        error = "empty document";
        return false;
    }
    // The plist wrapper is optional, and only its first child element is read.
    if (std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
        if (!root) {
            error = "<plist> holds no value";
            return false;
        }
    }
    if (!readValue(root, out, error, 0)) {
        out = PropertyList();
        return false;
    }
    return true;
}

// If the file cannot be read, out keeps its earlier contents; if parsing fails, it ends up empty.
// Parse errors get the path put in front.
bool PropertyList::load(const std::string& path, PropertyList& out, std::string& error) {
    std::vector<uint8_t> bytes;
    FileService* files = services().files;
    if (!files || !files->readFile(files->fullPath(path), bytes)) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    if (!parse(std::string(bytes.begin(), bytes.end()), out, error)) {
        error = "\"" + path + "\": " + error;
        return false;
    }
    return true;
}

// Searches in document order, so the first of two equal keys wins. The pointer belongs to this
// value and ends with it or when its members are cleared. A missing key and a value that is not a
// dictionary both give null.
const PropertyList* PropertyList::get(const std::string& key) const {
    if (m_type != Type::Dict) return nullptr;
    for (const auto& [k, v] : m_members) {
        if (k == key) return v.get();
    }
    return nullptr;
}

const PropertyList* PropertyList::at(size_t index) const {
    if (m_type != Type::Array || index >= m_members.size()) return nullptr;
    return m_members[index].second.get();
}

// Scalars report 0, because setScalar clears the members.
size_t PropertyList::size() const {
    return m_members.size();
}

// Keeps document order and repeats duplicate keys; values of other types give an empty list.
std::vector<std::string> PropertyList::keys() const {
    std::vector<std::string> out;
    if (m_type == Type::Dict) {
        for (const auto& kv : m_members) out.push_back(kv.first);
    }
    return out;
}

// Scalars return their stored text, so an integer comes back as written; containers give an empty
// string.
std::string PropertyList::asString() const {
    switch (m_type) {
        case Type::String:
        case Type::Integer:
        case Type::Real:
        case Type::Bool:
        case Type::Date:
        case Type::Data:
            return m_text;
        default:
            return "";
    }
}

// Goes through floating point, so "3.9" gives 3 and "1e3" gives 1000. Dates, data and containers
// give 0.
long long PropertyList::asInt() const {
    if (m_type == Type::Bool) return m_text == "true" ? 1 : 0;
    if (m_type != Type::Integer && m_type != Type::Real && m_type != Type::String) return 0;
    return static_cast<long long>(std::strtod(m_text.c_str(), nullptr));
}

double PropertyList::asFloat() const {
    if (m_type == Type::Bool) return m_text == "true" ? 1.0 : 0.0;
    if (m_type != Type::Integer && m_type != Type::Real && m_type != Type::String) return 0.0;
    return std::strtod(m_text.c_str(), nullptr);
}

// Strings count as true only when they are exactly "true", "YES" or "1", so "yes" is false.
// Numbers are true when they are not zero.
bool PropertyList::asBool() const {
    if (m_type == Type::Bool) return m_text == "true";
    if (m_type == Type::Integer || m_type == Type::Real) return asFloat() != 0.0;
    if (m_type == Type::String) return m_text == "true" || m_text == "YES" || m_text == "1";
    return false;
}

void PropertyList::setScalar(Type type, std::string text) {
    m_type = type;
    m_text = std::move(text);
    m_members.clear();
}

void PropertyList::setDict() {
    m_type = Type::Dict;
    m_text.clear();
    m_members.clear();
}

void PropertyList::setArray() {
    m_type = Type::Array;
    m_text.clear();
    m_members.clear();
}

PropertyList& PropertyList::addMember(std::string key) {
    m_members.emplace_back(std::move(key), std::make_unique<PropertyList>());
    return *m_members.back().second;
}

// Array elements use the same list as dictionary members; at reads them by position and ignores
// the key.
PropertyList& PropertyList::addElement() {
    return addMember("");
}

}  // namespace engine
