#pragma once
// Text drawn with a bitmap font. Anchored at its centre; content size is the
// laid-out text (design units = font pixels / content scale factor). Lines are
// separated by '\n'; text is UTF-8; characters the font lacks are skipped.
// Colour tints the glyphs (fonts are usually white).
//
//   BitmapText::create(text, fntFile)     null when the font cannot be loaded
//   setString(text) / getString()
//   setAlignment(a)                        line alignment inside the label: Left, Center, Right
//   getFont()

#include <string>

#include "engine/scene/Node.h"
#include "engine/text/BitmapFont.h"

namespace engine {

class BitmapText : public Node {
public:
    enum class Alignment { Left, Center, Right };

    static IntrusivePtr<BitmapText> create(const std::string& text, const std::string& fntFile);
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setAlignment(Alignment a);
    Alignment getAlignment() const { return m_alignment; }
    BitmapFont* getFont() const { return m_font.get(); }

    void draw(DrawListBuilder& out, const AffineTransform& world) override;

private:
    struct _tQuad {
        Rect local;    // design units, node space
        Rect texRect;  // pixels in the page
        int page = 0;
    };
    void layout();

    IntrusivePtr<BitmapFont> m_font;
    std::string m_text;
    Alignment m_alignment = Alignment::Left;
    std::vector<_tQuad> m_quads;
};

}  // namespace engine
