/*
 * Shows text with a bitmap font. A change of text or alignment runs layout(), which turns the
 * string into positioned quads and sets the content size; draw() then only sends the stored quads
 * out, so frames without a change cost no layout. Layout is done in font pixels with y down and
 * converted at the end to node units with y up.
 */
#include "engine/text/BitmapText.h"

#include <algorithm>

#include "engine/render/DrawListBuilder.h"
#include "engine/scene/SceneRunner.h"
#include "text/Utf8.h"

namespace engine {

IntrusivePtr<BitmapText> BitmapText::create(const std::string& text, const std::string& fntFile) {
    return engine::create<BitmapText>(text, fntFile);
}

bool BitmapText::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool BitmapText::init(const std::string& text, const std::string& fntFile) {
    if (!init()) return false;
    std::string error;
    m_font = BitmapFont::load(fntFile, error);
    if (!m_font) return false;
    setString(text);
    return true;
}

void BitmapText::setString(const std::string& text) {
    m_text = text;
    layout();
}

void BitmapText::setAlignment(Alignment a) {
    m_alignment = a;
    layout();
}

void BitmapText::layout() {
    m_quads.clear();
    if (!m_font) {
        setContentSize(Size());
        return;
    }
    float scale = 1.0f / SceneRunner::shared().getContentScaleFactor();
    int lineHeight = m_font->getLineHeight();
    struct Line {
        size_t first = 0, last = 0;  // quads of the line
        int width = 0;
    };
    // Starts with one line, so empty text still gets the height of a line.
    std::vector<Line> lines(1);
    int pen = 0;
    uint32_t prev = 0;
    int lineIndex = 0;
    std::vector<std::pair<_tQuad, int>> placed;  // quad in pixels (y down from the text top), line
    for (uint32_t cp : utf8Decode(m_text)) {
        if (cp == '\n') {
            lines.back().last = placed.size();
            // The new line starts where the last one ended; first and last form a half-open range
            // into placed.
            lines.push_back({placed.size(), placed.size(), 0});
            ++lineIndex;
            pen = 0;
            prev = 0;
            continue;
        }
        const BitmapFont::_tGlyph* g = m_font->getGlyph(cp);
        // A character the font lacks takes no space and leaves prev alone, so kerning applies
        // across it.
        if (!g) continue;
        if (prev) pen += m_font->getKerning(prev, cp);
        _tQuad q;
        q.local = Rect(static_cast<float>(pen + g->xoffset),
                       static_cast<float>(lineIndex * lineHeight + g->yoffset), static_cast<float>(g->width),
                       static_cast<float>(g->height));
        q.texRect = Rect(static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                         static_cast<float>(g->height));
        q.page = g->page;
        // Blank glyphs such as a space make no quad but still move the pen below.
        if (g->width > 0 && g->height > 0) placed.emplace_back(q, lineIndex);
        pen += g->xadvance;
        lines.back().width = std::max(lines.back().width, pen);
        prev = cp;
    }
    lines.back().last = placed.size();
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    int height = lineHeight * static_cast<int>(lines.size());
    for (const Line& l : lines) {
        float shift = 0.0f;
        // With a text width of 100 and a line of 60, centring shifts by 20 and right alignment by
        // 40.
        if (m_alignment == Alignment::Center) shift = (width - l.width) * 0.5f;
        if (m_alignment == Alignment::Right) shift = static_cast<float>(width - l.width);
        for (size_t i = l.first; i < l.last; ++i) {
            _tQuad q = placed[i].first;
            float x = q.local.origin.x + shift;
            // Turns the distance from the top into the height of the quad's lower edge. With two
            // lines of 40, a first-line glyph with yoffset 5 and height 30 gets 80 - 35 = 45,
            // which at scale 0.5 becomes 22.5.
            float yBottom = height - (q.local.origin.y + q.local.size.height);
            q.local =
                Rect(x * scale, yBottom * scale, q.local.size.width * scale, q.local.size.height * scale);
            m_quads.push_back(q);
        }
    }
    setContentSize(Size(width * scale, height * scale));
}

void BitmapText::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    if (alpha == 0 || !m_font) return;
    Color color = drawnColor().withAlpha(alpha);
    for (const _tQuad& q : m_quads) {
        Texture* tex = m_font->getPageTexture(static_cast<size_t>(q.page));
        // Skips only the quads of this page; glyphs on other pages are still drawn.
        if (!tex || tex->getPixelWidth() <= 0 || tex->getPixelHeight() <= 0) continue;
        float tw = static_cast<float>(tex->getPixelWidth()), th = static_cast<float>(tex->getPixelHeight());
        Rect uv(q.texRect.origin.x / tw, q.texRect.origin.y / th, q.texRect.size.width / tw,
                q.texRect.size.height / th);
        out.addRect(tex->getId(), world, q.local, uv, false, color);
    }
}

}  // namespace engine
