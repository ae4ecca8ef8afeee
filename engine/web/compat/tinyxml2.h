#pragma once
// The browser build's XML reader: the part of the tinyxml2 interface that the game
// and the engine read XML with (atlas property lists, the ranking service's
// answers), written for this project because the browser toolchain ships no XML
// library. Desktop builds use Debian's tinyxml2; this header is on the include path
// of the browser build only.
//
// What it reads: elements with attributes (attributes are skipped, nothing reads
// them), text with the five named entities and numeric character references,
// CDATA sections, comments, processing instructions and a DOCTYPE (skipped).
// Text made only of whitespace between elements makes no node; other text is kept
// as written. Anything else not well-formed makes Parse fail with a message.
//
//   XMLDocument([processEntities, whitespace])   an empty document
//   Parse(text, length)                          XML_SUCCESS or XML_ERROR_PARSING
//   ErrorStr()                                   why the last Parse failed ("" after success)
//   RootElement() / FirstChildElement([name])    the first top-level element (of that name)
//   XMLElement::Name() / GetLineNum()            the element's name, the line its start tag is on
//   XMLElement::GetText()                        the text of its first child, null when that is no text
//   XMLElement::FirstChildElement([name]) / NextSiblingElement([name])

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {

enum XMLError { XML_SUCCESS = 0, XML_ERROR_PARSING = 1, XML_ERROR_EMPTY_DOCUMENT = 2 };
enum Whitespace { PRESERVE_WHITESPACE, COLLAPSE_WHITESPACE };

class XMLElement {
public:
    const char* Name() const { return m_name.c_str(); }
    int GetLineNum() const { return m_line; }
    const char* GetText() const;
    const XMLElement* FirstChildElement(const char* name = nullptr) const;
    const XMLElement* NextSiblingElement(const char* name = nullptr) const;
    XMLElement* FirstChildElement(const char* name = nullptr);
    XMLElement* NextSiblingElement(const char* name = nullptr);

private:
    friend class XMLDocument;
    friend struct XmlParser;
    struct _tChild {
        bool isText = false;
        std::string text;                   // isText
        std::unique_ptr<XMLElement> element;  // !isText
    };
    std::string m_name;
    std::vector<_tChild> m_children;
    XMLElement* m_parent = nullptr;
    size_t m_index = 0;  // position among the parent's children
    int m_line = 0;      // line of its start tag, from 1
};

class XMLDocument {
public:
    explicit XMLDocument(bool processEntities = true, Whitespace whitespace = PRESERVE_WHITESPACE);
    XMLError Parse(const char* text, size_t length = static_cast<size_t>(-1));
    const char* ErrorStr() const { return m_error.c_str(); }
    bool Error() const { return !m_error.empty(); }
    const XMLElement* RootElement() const { return m_root.FirstChildElement(); }
    XMLElement* RootElement() { return m_root.FirstChildElement(); }
    const XMLElement* FirstChildElement(const char* name = nullptr) const { return m_root.FirstChildElement(name); }
    XMLElement* FirstChildElement(const char* name = nullptr) { return m_root.FirstChildElement(name); }

private:
    XMLElement m_root;  // holds the top-level nodes
    std::string m_error;
    bool m_entities;
};

}  // namespace tinyxml2
