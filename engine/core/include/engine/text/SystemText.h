#pragma once
// Text in a system font, rasterised by the backend (services().textures->renderText)
// whenever text, font or size change. Anchored at its centre; content size is the
// rendered texture's size in design units. Colour tints the (white) glyphs.
//
//   SystemText::create(text, fontName, fontSize)   fontSize in design units
//   setString(text) / getString()
//   setFontName(name) / setFontSize(size)
//   getTexture()                                    null while the text is empty or could not render

#include <string>

#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class SystemText : public Node {
public:
    static IntrusivePtr<SystemText> create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    Texture* getTexture() const { return m_texture.get(); }

    void draw(DrawListBuilder& out, const AffineTransform& world) override;

private:
    void render();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12.0f;
    IntrusivePtr<Texture> m_texture;
};

}  // namespace engine
