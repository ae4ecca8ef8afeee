/*
 * A scene node that shows a string as one texture rendered by the installed texture loader.
 * Initialisation and each setter that changes a value go through render(), which replaces the
 * texture and sets the content size; draw() then only places that texture. Without a texture the
 * node draws nothing.
 */
#include "engine/text/SystemText.h"

#include "engine/base/Log.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"

namespace engine {

IntrusivePtr<SystemText> SystemText::create(const std::string& text, const std::string& fontName,
                                        float fontSize) {
    return engine::create<SystemText>(text, fontName, fontSize);
}

bool SystemText::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool SystemText::init(const std::string& text, const std::string& fontName, float fontSize) {
    // The base set-up comes first; the fields are then assigned directly rather than through the
    // setters, so the text is rendered once, not three times.
    if (!init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    render();
    return true;
}

void SystemText::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    render();
}

void SystemText::setFontName(const std::string& name) {
    if (name == m_fontName) return;
    m_fontName = name;
    render();
}

void SystemText::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    render();
}

void SystemText::render() {
    // Dropped before anything can fail, so no early return leaves the old text on show.
    m_texture.reset();
    TextureLoader* loader = services().textures;
    float f = SceneRunner::shared().getContentScaleFactor();
    if (m_text.empty() || !loader) {
        // With text but no loader, the node still keeps the height of its font size.
        setContentSize(Size(0.0f, m_text.empty() ? 0.0f : m_fontSize));
        return;
    }
    TextureInfo info;
    if (!loader->renderText(m_fontName, m_fontSize * f, m_text, info)) {
        logWarning("SystemText: cannot render \"%s\" in %s", m_text.c_str(), m_fontName.c_str());
        setContentSize(Size());
        return;
    }
    m_texture = Texture::adopt(info, loader);
    // The text is rendered at the scaled size and measured back in node units: at factor 2, size
    // 20 renders at 40, and a 120 by 48 pixel texture gives a content size of 60 by 24.
    setContentSize(Size(info.width / f, info.height / f));
}

void SystemText::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    if (alpha == 0 || !m_texture) return;
    const Size& s = getContentSize();
    out.addRect(m_texture->getId(), world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), false,
                drawnColor().withAlpha(alpha));
}

}  // namespace engine
