#pragma once
// The drawing surface: its size in pixels, the design resolution and how the
// design area is fitted into it.
//
// ShowAll keeps the aspect and fits the whole design area (letter-boxed); when the
// top margin is at least 1 pixel in magnitude the fitted area's top edge is placed
// that many pixels below the top of the frame, otherwise it is centred. ExactFit
// stretches each axis; NoBorder fills the frame and crops (visible size shrinks).
//
//   setFrameSize(w, h) / getFrameSize()                 pixels
//   setDesignResolutionSize(w, h, policy[, topMargin])  design units; margin in pixels
//   getDesignResolutionSize()
//   getScaleX() / getScaleY()                           pixels per design unit
//   getViewportRect()                                   fitted area in pixels, from the top left, y down
//   getWindowRect()                                     the whole frame in design units (y up): the design
//                                                       area and, around it, what the window shows beyond it
//   getVisibleSize() / getVisibleOrigin()               part of the design area on screen
//   getTopMargin() / getVerticalShift()                 margin as given; the fitted area's offset from
//   centred pixelToDesign(p) / designToPixel(p)                 framebuffer pixels (y down) <-> design units
//   (y up)

#include "engine/base/Rect.h"

namespace engine {

class View {
public:
    enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy, float topMargin = 0.0f);
    const Size& getDesignResolutionSize() const { return m_design; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    const Rect& getViewportRect() const { return m_viewport; }
    Rect getWindowRect() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getTopMargin() const { return m_topMargin; }
    float getVerticalShift() const;

    Vec2 pixelToDesign(const Vec2& pixel) const;
    Vec2 designToPixel(const Vec2& d) const {  // per vertex of every frame: kept inline
        return Vec2(m_viewport.origin.x + d.x * m_scaleX, m_viewport.origin.y + (m_design.height - d.y) * m_scaleY);
    }

private:
    void fit();

    Size m_frame{320.0f, 568.0f};
    Size m_design{320.0f, 568.0f};
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_topMargin = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Rect m_viewport{0.0f, 0.0f, 320.0f, 568.0f};
};

}  // namespace engine
