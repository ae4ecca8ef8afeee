/*
 * Draws a rectangle of a texture as one quad inside the node's box. The create functions make a
 * sprite and run an init function on it, which ends in setSpriteFrame or setTextureRect; these set
 * the picture rectangle, offset and content size together. draw turns that state into corners and
 * texture coordinates, using the Director's content scale factor to get from points to pixels.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/Director.h"
#include "engine/DrawListBuilder.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() {
    return engine::create<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
    RefPtr<Sprite> s = makeRef<Sprite>();
    // A failed init releases the sprite, so the caller gets null and not a sprite without a
    // picture.
    if (s && !s->initWithFile(imageFile)) s.reset();
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    RefPtr<Sprite> s = makeRef<Sprite>();
    if (s && !s->initWithSpriteFrameName(name)) s.reset();
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    RefPtr<Sprite> s = makeRef<Sprite>();
    if (s && !s->initWithSpriteFrame(std::move(frame))) s.reset();
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture) {
    // Tested here because the size is read before initWithTexture could reject a null texture.
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture, const Rect& rect) {
    RefPtr<Sprite> s = makeRef<Sprite>();
    if (s && !s->initWithTexture(std::move(texture), rect)) s.reset();
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    RefPtr<Texture2D> tex = TextureCache::shared().addImage(imageFile);
    if (!tex) return false;
    Size size = tex->getContentSize();
    return initWithTexture(tex, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithTexture(RefPtr<Texture2D> texture, const Rect& rect) {
    if (!texture || !init()) return false;
    m_texture = std::move(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) return;
    m_texture = frame->getTexture();
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    m_offset = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    // Moved last, since the lines above still read from frame.
    m_frame = std::move(frame);
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) return false;
    setSpriteFrame(RefPtr<SpriteFrame>(frame));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    // A plain rectangle fills the whole box, so no offset applies.
    m_offset = Vec2();
    setContentSize(rect.size);
}

// Centres the picture in the box, shifts it by the offset, then mirrors its place for flips. With
// a box 100 wide, a picture 60 wide and an offset of 10, x is 20 + 10 = 30; flipped it is 100 -
// (30 + 60) = 10.
Rect Sprite::getPictureRect() const {
    const Size& box = getContentSize();
    float w = m_rect.size.width, h = m_rect.size.height;
    float x = (box.width - w) * 0.5f + m_offset.x;
    float y = (box.height - h) * 0.5f + m_offset.y;
    if (m_flipX) x = box.width - (x + w);
    if (m_flipY) y = box.height - (y + h);
    return {x, y, w, h};
}

void Sprite::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    if (alpha == 0 || m_rect.size.width <= 0.0f || m_rect.size.height <= 0.0f) return;
    Rect uv(0, 0, 1, 1);
    // Id 0 and the full unit square stay in use when there is no texture with a size, so the quad
    // is still added and nothing is divided by zero.
    TextureId id = 0;
    if (m_texture && m_texture->getPixelsWide() > 0 && m_texture->getPixelsHigh() > 0) {
        id = m_texture->getId();
        float f = Director::shared().getContentScaleFactor();
        float tw = static_cast<float>(m_texture->getPixelsWide()),
              th = static_cast<float>(m_texture->getPixelsHigh());
        // The rectangle is in points and the texture size in pixels: at factor 2, x = 50 in a
        // texture 400 wide gives 100 / 400 = 0.25.
        float x = m_rect.origin.x * f, y = m_rect.origin.y * f;
        float w = m_rect.size.width * f, h = m_rect.size.height * f;
        // A rotated frame lies on its side in the texture, so its width there is the picture's
        // height.
        if (m_rotated) std::swap(w, h);
        uv = Rect(x / tw, y / th, w / tw, h / th);
    }
    Vec2 uvs[4];
    DrawListBuilder::rectUVs(uv, m_rotated, uvs);
    if (m_flipX) {
        // Corners 0 and 1 share the lower y and 2 and 3 the higher one, so swapping within these
        // pairs mirrors the picture left to right.
        std::swap(uvs[0], uvs[1]);
        std::swap(uvs[2], uvs[3]);
    }
    if (m_flipY) {
        std::swap(uvs[0], uvs[2]);
        std::swap(uvs[1], uvs[3]);
    }
    Rect r = getPictureRect();
    Vec2 corners[4] = {world.apply({r.getMinX(), r.getMinY()}), world.apply({r.getMaxX(), r.getMinY()}),
                       world.apply({r.getMinX(), r.getMaxY()}), world.apply({r.getMaxX(), r.getMaxY()})};
    out.addQuad(id, corners, uvs, Color4B(drawnColor(), alpha));
}

}  // namespace engine
