#pragma once
// A picture inside a texture. Rect, offset and original size are kept in texture
// pixels as the atlas gives them; the design-unit getters divide by the content
// scale factor. A trimmed frame's rect is smaller than its original (untrimmed)
// size; offset is the trimmed centre minus the original centre, y up. A rotated
// frame is stored in the texture turned 90 degrees clockwise (rect keeps the
// upright width and height).
//
//   SpriteFrame::create(texture, rectPx, rotated, offsetPx, originalSizePx)
//   SpriteFrame::create(texture, rectPx)        untrimmed, not rotated
//   getTexture()
//   getRectInPixels() / getRect()               texture rectangle (pixels / design units)
//   isRotated()
//   getOffsetInPixels() / getOffset()
//   getOriginalSizeInPixels() / getOriginalSize()

#include "engine/base/Rect.h"
#include "engine/resources/Texture.h"

namespace engine {

class SpriteFrame : public RefCounted {
public:
    static IntrusivePtr<SpriteFrame> create(IntrusivePtr<Texture> texture, const Rect& rectInPixels, bool rotated,
                                      const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    static IntrusivePtr<SpriteFrame> create(IntrusivePtr<Texture> texture, const Rect& rectInPixels);

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRectInPixels() const { return m_rect; }
    Rect getRect() const;
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffsetInPixels() const { return m_offset; }
    Vec2 getOffset() const;
    const Size& getOriginalSizeInPixels() const { return m_originalSize; }
    Size getOriginalSize() const;

    SpriteFrame() = default;

private:
    IntrusivePtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
