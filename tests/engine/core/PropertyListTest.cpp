/*
 * Checks the property list reader from both sides: a document that mixes many kinds of value must
 * come back through the typed getters, and broken documents must fail with a message that names
 * the cause. Both tests go through PropertyList::parse, which fills the caller's object and an
 * error string and returns whether it worked. The lookups then return pointers, with null standing
 * for a key or index that is not there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/PropertyList.h"

namespace {

using engine::PropertyList;

TEST(PropertyList, ReadsEveryKindOfValue) {
    const std::string xml =
        "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict>"
        "<key>name</key><string>tree</string>"
        "<key>count</key><integer>-12</integer>"
        "<key>ratio</key><real>0.53333336</real>"
        "<key>on</key><true/><key>off</key><false/>"
        "<key>when</key><date>2014-01-01T00:00:00Z</date>"
        "<key>list</key><array><integer>1</integer><dict><key>deep</key><string>yes</string></dict><array/></array>"
        "<key>empty</key><string></string>"
        "</dict></plist>";
    PropertyList p;
    std::string error;
    ASSERT_TRUE(PropertyList::parse(xml, p, error)) << error;
    // Keys must come back in document order, not sorted.
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"name", "count", "ratio", "on", "off", "when", "list", "empty"}));
    EXPECT_EQ(p.get("name")->asString(), "tree");
    EXPECT_EQ(p.get("count")->asInt(), -12);
    EXPECT_FLOAT_EQ(static_cast<float>(p.get("ratio")->asFloat()), 0.53333336f);
    EXPECT_TRUE(p.get("on")->asBool());
    EXPECT_FALSE(p.get("off")->asBool());
    EXPECT_EQ(p.get("when")->type(), PropertyList::Type::Date);
    const PropertyList* list = p.get("list");
    ASSERT_TRUE(list && list->isArray());
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(1)->get("deep")->asString(), "yes");
    // Three elements give indexes 0 to 2, so 3 is the first one past the end and yields null
    // instead of reading out of range.
    EXPECT_EQ(list->at(3), nullptr);
    EXPECT_EQ(p.get("empty")->asString(), "");
    EXPECT_EQ(p.get("missing"), nullptr);
    EXPECT_EQ(list->get("name"), nullptr);  // arrays have no keys
    // Asking an array for a number is no error; the getter falls back to 0.
    EXPECT_EQ(list->asInt(), 0);
}

TEST(PropertyList, DamagedDocumentsFailWithAReason) {
    struct Case {
        const char* name;
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "XML"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string>", "not well-formed"},
        {"empty plist", "<plist/>", "holds no value"},
        {"value where a key belongs", "<plist><dict><string>a</string></dict></plist>", "where a <key> belongs"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "has no value"},
        {"unknown element", "<plist><dict><key>a</key><number>1</number></dict></plist>", "unknown value <number>"},
    };
    for (const auto& c : cases) {
        PropertyList p;
        std::string error;
        EXPECT_FALSE(PropertyList::parse(c.xml, p, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // A failed parse leaves no partial tree: "unclosed" holds a complete pair before it breaks
        // off, yet the type must be None.
        EXPECT_EQ(p.type(), PropertyList::Type::None) << c.name;
    }
    for (int depth : {80, 5000}) {  // past the reader's limit, and past the XML parser's own
        std::string deep;
        for (int i = 0; i < depth; ++i) deep += "<array>";
        for (int i = 0; i < depth; ++i) deep += "</array>";
        PropertyList p;
        std::string error;
        EXPECT_FALSE(PropertyList::parse("<plist>" + deep + "</plist>", p, error)) << depth;
        EXPECT_NE(error.find("deep"), std::string::npos) << error;
    }
}

}  // namespace
