/*
 * Checks that a text bitmap font is parsed, that damaged fonts are refused with a useful message,
 * and that labels measure and draw text from it. One font description held in memory feeds the
 * parser directly; the label fixture writes the same text out as a resource beside a page image.
 * Font values are in pixels, while label sizes are in design units, which are half as many at the
 * scale used here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// Describes three characters: '0' (48), '1' (49) and the space (32). The error cases below name
// line numbers in this text and search for exact pieces of it, spacing included, so edits here
// must be matched there.
const char* const kFont =
    "info face=\"Score\" size=40 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=40 base=32 scaleW=128 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"score.png\"\n"
    "chars count=3\n"
    "char id=48   x=0    y=0    width=20   height=30   xoffset=1   yoffset=4   xadvance=22   page=0  "
    "chnl=15\n"
    "char id=49   x=20   y=0    width=10   height=30   xoffset=2   yoffset=4   xadvance=14   page=0  "
    "chnl=15\n"
    "char id=32   x=0    y=0    width=0    height=0    xoffset=0   yoffset=0   xadvance=10   page=0  "
    "chnl=15\n"
    "kernings count=1\n"
    "kerning first=49 second=48 amount=-2\n";

TEST(BitmapFont, ParsesGlyphsPagesAndKerning) {
    std::string error;
    auto font = BitmapFont::parse(kFont, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getLineHeight(), 40);
    EXPECT_EQ(font->getBase(), 32);
    EXPECT_EQ(font->getPages(), (std::vector<std::string>{"score.png"}));
    const auto* zero = font->getGlyph('0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->width, 20);
    EXPECT_EQ(zero->yoffset, 4);
    EXPECT_EQ(zero->xadvance, 22);
    EXPECT_EQ(font->getGlyph('A'), nullptr);
    // Kerning depends on the order of the pair: the font lists '1' followed by '0', and the
    // reverse pair gives 0.
    EXPECT_EQ(font->getKerning('1', '0'), -2);
    EXPECT_EQ(font->getKerning('0', '1'), 0);
}

TEST(BitmapFont, DamagedFontsGiveAClearError) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    std::string font = kFont;
    // Works on a fresh copy, so each case has just its own damage, and changes the first match
    // only. The searched text must occur in the font, because std::string::replace throws when
    // given npos as its position.
    auto replace = [&font](const std::string& from, const std::string& to) {
        std::string s = font;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The binary case passes its length, 8, because the zero bytes would otherwise end the string
    // early. The letters case puts a capital O in place of the digit 0.
    const Case cases[] = {
        {"empty", "", "no common line"},
        {"binary", std::string("BMF\x03\x01\x02\x00\x00", 8), "no common line"},
        {"no line height", replace("lineHeight=40 ", ""), "line 2: damaged common line"},
        {"letters for a number", replace("x=20", "x=2O"), "line 6: damaged char line"},
        {"cut inside a quote", font.substr(0, font.find("score.png") + 3), "line 3: unclosed quote"},
        {"no page", replace("page id=0 file=\"score.png\"\n", ""), "no page line"},
        {"glyph on a missing page", replace("page=0  chnl=15\nchar id=49", "page=3  chnl=15\nchar id=49"),
         "refers to a missing page"},
        {"negative size", replace("width=10", "width=-10"), "negative"},
        {"absurd number", replace("width=20", "width=99999999999"), "damaged char line"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(c.text, error)) << c.name;
        // Only part of the message is compared, and the full text is printed on failure.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

class BitmapTextTest : public ::testing::Test {
protected:
    // The font names its page as plain "score.png", so the image goes in the same folder. Its 128
    // x 64 size matches scaleW and scaleH.
    void SetUp() override {
        runner.writeResource("Image/font/score.fnt", kFont);
        runner.writePng("Image/font/score.png", 128, 64);
    }
    HeadlessRunner runner;
};

TEST_F(BitmapTextTest, LaysOutTextInDesignUnits) {
    auto label = BitmapText::create("10", "Image/font/score.fnt");
    ASSERT_TRUE(label);
    // Pixels: '1' advances 14, kerning -2, '0' advances 22 = 34 wide, 40 high; halved at content scale 2.
    EXPECT_EQ(label->getContentSize(), Size(17, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The wider line sets the width, 2 * 22 = 44 pixels or 22 units, and two lines of 40 pixels
    // make 40 units. A text with no known character still keeps the height of one line.
    label->setString("0\n00");
    EXPECT_EQ(label->getContentSize(), Size(22, 40));
    label->setString("?");  // unknown characters are skipped
    EXPECT_EQ(label->getContentSize(), Size(0, 20));
    EXPECT_FALSE(BitmapText::create("1", "Image/font/missing.fnt"));
}

TEST_F(BitmapTextTest, DrawsOneTintedQuadPerVisibleGlyph) {
    auto scene = Scene::create();
    auto label = BitmapText::create("1 0", "Image/font/score.fnt");
    // With the anchor at the bottom left, the label's corner lies at the screen origin, so the
    // first vertex shows the glyph's own offsets.
    label->setAnchorPoint(Vec2(0, 0));
    label->setColor(Color::BLACK);
    scene->addChild(label);
    SceneRunner::shared().runFirstScene(scene);
    runner.runFrames(1);
    const DrawList& dl = SceneRunner::shared().drawList();
    ASSERT_EQ(dl.commands.size(), 1u);
    // A quad takes six indices, so the two digits make 12.
    EXPECT_EQ(dl.commands[0].indexCount, 12u);  // the space draws nothing
    EXPECT_EQ(dl.vertices[0].r, 0);
    // '1': xoffset 2, yoffset 4, 10 x 30 px in a 40 px line, at the bottom left of the screen.
    const View& v = SceneRunner::shared().view();
    // Vertices are stored in framebuffer pixels, so the corner is converted back to design units
    // before comparing.
    Vec2 bl = v.pixelToDesign(Vec2(dl.vertices[0].x, dl.vertices[0].y));
    EXPECT_FLOAT_EQ(bl.x, 1.0f);
    EXPECT_FLOAT_EQ(bl.y, 3.0f);  // (40 - 4 - 30) / 2
    // Glyph '1' starts at x = 20 on the 128-pixel page. Its bottom edge is at row 30 of 64, as v
    // grows downwards.
    EXPECT_FLOAT_EQ(dl.vertices[0].u, 20 / 128.0f);
    EXPECT_FLOAT_EQ(dl.vertices[0].v, 30 / 64.0f);
}

}  // namespace
