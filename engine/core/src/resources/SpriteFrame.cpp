/*
 * Describes a region of a texture that serves as one sprite image. Measurements are stored in
 * pixels and divided by the content scale factor on every query, so a width of 64 reads as 32 at
 * factor 2 and follows later changes of the factor.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/scene/SceneRunner.h"

namespace engine {

IntrusivePtr<SpriteFrame> SpriteFrame::create(IntrusivePtr<Texture> texture, const Rect& rectInPixels, bool rotated,
                                        const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    IntrusivePtr<SpriteFrame> f = makeIntrusive<SpriteFrame>();
    if (!f) return f;
    f->m_texture = std::move(texture);
    f->m_rect = rectInPixels;
    f->m_rotated = rotated;
    f->m_offset = offsetInPixels;
    f->m_originalSize = originalSizeInPixels;
    return f;
}

// For an untrimmed, unrotated region: no offset, and the original size equals the rectangle's.
IntrusivePtr<SpriteFrame> SpriteFrame::create(IntrusivePtr<Texture> texture, const Rect& rectInPixels) {
    return create(std::move(texture), rectInPixels, false, Vec2(), rectInPixels.size);
}

Rect SpriteFrame::getRect() const {
    float f = SceneRunner::shared().getContentScaleFactor();
    return {m_rect.origin / f, m_rect.size / f};
}

Vec2 SpriteFrame::getOffset() const {
    return m_offset / SceneRunner::shared().getContentScaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    return m_originalSize / SceneRunner::shared().getContentScaleFactor();
}

}  // namespace engine
