#pragma once
// A textured rectangle: a sprite frame, an image file or a plain white rectangle.
// Anchored at its centre. Its content size is the frame's original (untrimmed)
// size in design units; a trimmed frame is drawn where the untrimmed picture
// would be. Colour and opacity tint the texels.
//
//   Sprite::create()                          no texture: a white rectangle of no size (see setTextureRect)
//   Sprite::create(imageFile)                 the whole image, through the texture cache; null when it cannot
//   load Sprite::fromFrameName(name)   a frame of the frame cache; null when there is none
//   Sprite::fromFrame(frame)
//   Sprite::fromTexture(texture[, rect])
//   setSpriteFrame(frame) / setSpriteFrame(name)   show another frame (content size follows)
//   getSpriteFrame()                          the frame shown (null for texture rectangles)
//   isFrameDisplayed(frame)
//   setTextureRect(rect)                      show rect (design units, texture space, y down) of the
//                                             texture, untrimmed; the content size becomes rect's size
//   getTextureRect()                          rectangle shown, design units
//   getTexture()
//   setFlippedX(b) / setFlippedY(b)           mirror the picture inside its box

#include <string>

#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static IntrusivePtr<Sprite> create();
    static IntrusivePtr<Sprite> create(const std::string& imageFile);
    static IntrusivePtr<Sprite> fromFrameName(const std::string& name);
    static IntrusivePtr<Sprite> fromFrame(IntrusivePtr<SpriteFrame> frame);
    static IntrusivePtr<Sprite> fromTexture(IntrusivePtr<Texture> texture);
    static IntrusivePtr<Sprite> fromTexture(IntrusivePtr<Texture> texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithFrameName(const std::string& name);
    bool initWithFrame(IntrusivePtr<SpriteFrame> frame);
    bool initWithTexture(IntrusivePtr<Texture> texture, const Rect& rect);

    void setSpriteFrame(IntrusivePtr<SpriteFrame> frame);
    bool setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == m_frame.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    Texture* getTexture() const { return m_texture.get(); }
    void setFlippedX(bool on) {
        m_flipX = on;
        m_uvStale = true;
    }
    void setFlippedY(bool on) {
        m_flipY = on;
        m_uvStale = true;
    }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }

    // Where the picture lies in the node's space (after trimming offsets).
    Rect getPictureRect() const;

    void setContentSize(const Size& s) override;
    void draw(DrawListBuilder& out, const AffineTransform& world) override;

private:
    IntrusivePtr<Texture> m_texture;
    IntrusivePtr<SpriteFrame> m_frame;
    Rect m_rect;  // design units, texture space (y down)
    bool m_rotated = false;
    Vec2 m_offset;  // design units, y up
    bool m_flipX = false;
    bool m_flipY = false;
    // The texture coordinates of the corners (bl, br, tl, tr) and the picture's rectangle, made
    // again when the frame, the rectangle, the size, a flip, the texture's size or the content
    // scale has changed.
    void refreshUVs(float contentScale);
    Vec2 m_uvs[4];
    Rect m_picture;
    TextureId m_uvTexture = 0;
    bool m_uvStale = true;
    float m_uvScale = 0.0f;
    int m_uvPixelWidth = 0, m_uvPixelHeight = 0;
};

}  // namespace engine
