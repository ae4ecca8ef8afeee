/*
 * Stores a texture region in pixels and hands out its rectangle, offset and original size in
 * points.
 */
#include "engine/SpriteFrame.h"

#include "engine/Director.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rectInPixels, bool rotated,
                                        const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    RefPtr<SpriteFrame> f = makeRef<SpriteFrame>();
    if (!f) return f;
    f->m_texture = std::move(texture);
    f->m_rect = rectInPixels;
    f->m_rotated = rotated;
    f->m_offset = offsetInPixels;
    f->m_originalSize = originalSizeInPixels;
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rectInPixels) {
    // With no offset, the rectangle itself serves as the original size.
    return create(std::move(texture), rectInPixels, false, Vec2(), rectInPixels.size);
}

Rect SpriteFrame::getRect() const {
    // Read on each call, so a changed factor takes effect without rebuilding frames: 200 pixels at
    // factor 2 come out as 100 points.
    float f = Director::shared().getContentScaleFactor();
    return {m_rect.origin / f, m_rect.size / f};
}

Vec2 SpriteFrame::getOffset() const {
    return m_offset / Director::shared().getContentScaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    return m_originalSize / Director::shared().getContentScaleFactor();
}

}  // namespace engine
