/*
 * Draws a rectangle of a texture, or a sprite frame, as one textured quad. The factories run an
 * init that sets up the node first and then stores the picture through setSpriteFrame or
 * setTextureRect. The setters only mark the cached coordinates stale; draw has refreshUVs work
 * them out again when they, the texture or the content scale have changed, so an unchanged sprite
 * only needs its four corners transformed.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/DrawListBuilder.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/resources/TextureStore.h"

namespace engine {

IntrusivePtr<Sprite> Sprite::create() {
    return engine::create<Sprite>();
}

IntrusivePtr<Sprite> Sprite::create(const std::string& imageFile) {
    IntrusivePtr<Sprite> s = makeIntrusive<Sprite>();
    // A failed init drops the new object, so callers get null instead of a half-built sprite.
    if (s && !s->initWithFile(imageFile)) s.reset();
    return s;
}

IntrusivePtr<Sprite> Sprite::fromFrameName(const std::string& name) {
    IntrusivePtr<Sprite> s = makeIntrusive<Sprite>();
    if (s && !s->initWithFrameName(name)) s.reset();
    return s;
}

IntrusivePtr<Sprite> Sprite::fromFrame(IntrusivePtr<SpriteFrame> frame) {
    IntrusivePtr<Sprite> s = makeIntrusive<Sprite>();
    if (s && !s->initWithFrame(std::move(frame))) s.reset();
    return s;
}

IntrusivePtr<Sprite> Sprite::fromTexture(IntrusivePtr<Texture> texture) {
    // Checked here because the size is read from the texture before the other overload can test
    // it.
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return fromTexture(texture, Rect(0, 0, size.width, size.height));
}

IntrusivePtr<Sprite> Sprite::fromTexture(IntrusivePtr<Texture> texture, const Rect& rect) {
    IntrusivePtr<Sprite> s = makeIntrusive<Sprite>();
    if (s && !s->initWithTexture(std::move(texture), rect)) s.reset();
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    IntrusivePtr<Texture> tex = TextureStore::shared().load(imageFile);
    if (!tex) return false;
    Size size = tex->getContentSize();
    return initWithTexture(tex, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameStore::shared().find(name);
    return frame && initWithFrame(frame);
}

bool Sprite::initWithFrame(IntrusivePtr<SpriteFrame> frame) {
    // init runs before the frame is applied, since it sets the node's defaults.
    if (!frame || !init()) return false;
    setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithTexture(IntrusivePtr<Texture> texture, const Rect& rect) {
    if (!texture || !init()) return false;
    m_texture = std::move(texture);
    setTextureRect(rect);
    return true;
}

// Null leaves the current picture as it is. The content size is the frame's original size, which
// may be larger than its rectangle; getPictureRect places the one in the other. The frame is moved
// into m_frame only after the last read from it.
void Sprite::setSpriteFrame(IntrusivePtr<SpriteFrame> frame) {
    if (!frame) return;
    m_texture = frame->getTexture();
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    m_offset = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    m_frame = std::move(frame);
    m_uvStale = true;
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameStore::shared().find(name);
    if (!frame) return false;
    setSpriteFrame(IntrusivePtr<SpriteFrame>(frame));
    return true;
}

// Treats the rectangle as the whole picture: no offset, and a box of the same size.
void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    m_offset = Vec2();
    m_uvStale = true;
    setContentSize(rect.size);
}

void Sprite::setContentSize(const Size& s) {
    Node::setContentSize(s);
    // The picture is placed relative to the box, so the cached m_picture depends on the size too.
    m_uvStale = true;
}

// Centres the rectangle in the box, adds the offset, then mirrors about the box. Box 100 x 80,
// rectangle 60 x 40 and offset (5, -10) give (25, 10); flipped both ways, x = 100 - 85 = 15 and y
// = 80 - 50 = 30.
Rect Sprite::getPictureRect() const {
    const Size& box = getContentSize();
    float w = m_rect.size.width, h = m_rect.size.height;
    float x = (box.width - w) * 0.5f + m_offset.x;
    float y = (box.height - h) * 0.5f + m_offset.y;
    if (m_flipX) x = box.width - (x + w);
    if (m_flipY) y = box.height - (y + h);
    return {x, y, w, h};
}

// Scales the rectangle to pixels by f, then divides by the texture's size: x = 10 with f = 2 in a
// texture 200 pixels wide gives 0.1. Without pixels to divide by, the id stays 0 and the
// coordinates span 0 to 1.
void Sprite::refreshUVs(float f) {
    Rect uv(0, 0, 1, 1);
    TextureId id = 0;
    const int pw = m_texture ? m_texture->getPixelWidth() : 0, ph = m_texture ? m_texture->getPixelHeight() : 0;
    if (pw > 0 && ph > 0) {
        id = m_texture->getId();
        const float tw = static_cast<float>(pw), th = static_cast<float>(ph);
        float x = m_rect.origin.x * f, y = m_rect.origin.y * f;
        float w = m_rect.size.width * f, h = m_rect.size.height * f;
        // m_rect keeps the upright size, while a rotated picture lies on its side in the texture.
        if (m_rotated) std::swap(w, h);
        uv = Rect(x / tw, y / th, w / tw, h / th);
    }
    DrawListBuilder::rectUVs(uv, m_rotated, m_uvs);
    // The corners run as in draw: 0 and 1 at the low y, 2 and 3 at the high y, left before right.
    // Swapping within the pairs mirrors left and right; swapping across them mirrors up and down.
    if (m_flipX) {
        std::swap(m_uvs[0], m_uvs[1]);
        std::swap(m_uvs[2], m_uvs[3]);
    }
    if (m_flipY) {
        std::swap(m_uvs[0], m_uvs[2]);
        std::swap(m_uvs[1], m_uvs[3]);
    }
    m_picture = getPictureRect();
    m_uvTexture = id;
    m_uvScale = f;
    m_uvPixelWidth = pw;
    m_uvPixelHeight = ph;
    m_uvStale = false;
}

void Sprite::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    if (alpha == 0 || m_rect.size.width <= 0.0f || m_rect.size.height <= 0.0f) return;
    // A texture is loaded (or replaced) in place: its size is part of what the coordinates depend on.
    const int pw = m_texture ? m_texture->getPixelWidth() : 0, ph = m_texture ? m_texture->getPixelHeight() : 0;
    // The id is compared only when the texture has pixels, because refreshUVs stores 0 otherwise;
    // without that test, a texture with no pixels but a nonzero id would refresh at every draw.
    if (m_uvStale || pw != m_uvPixelWidth || ph != m_uvPixelHeight || m_uvScale != out.contentScale() ||
        (m_texture && pw > 0 && ph > 0 && m_texture->getId() != m_uvTexture))
        refreshUVs(out.contentScale());
    const Rect& r = m_picture;
    Vec2 corners[4] = {world.apply({r.getMinX(), r.getMinY()}), world.apply({r.getMaxX(), r.getMinY()}),
                       world.apply({r.getMinX(), r.getMaxY()}), world.apply({r.getMaxX(), r.getMaxY()})};
    out.addQuad(m_uvTexture, corners, m_uvs, drawnColor().withAlpha(alpha));
}

}  // namespace engine
