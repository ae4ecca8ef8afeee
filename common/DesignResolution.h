#pragma once
// DesignResolution: the launch rule that picks the design resolution from the
// window (still the frame size, in pixels), the top and bottom safe insets and
// the density. Pure; no engine state is touched.
//
//   DesignResolution::Choose(width, height, insetTop, insetBottom, density)   the choice below
//
// A portrait screen taller than 16:9 (aspect above 1.78, measured without the
// insets) keeps the width 320 and takes the height that fills the window; any
// other, a landscape window of any width included, keeps 320 x 568 (letter-boxed). The top margin (pixels) is the top inset times the density on a tall
// screen whose top inset is greater than 1, else 0. A window with no usable
// area (zero width, or zero height once the insets are taken off) keeps
// 320 x 568 with aspect 0.

#include "engine/base/Size.h"

class DesignResolution {
public:
    static DesignResolution Choose(float width, float height, float insetTop, float insetBottom, float density);

    engine::Size m_size;        // design units
    int m_is_tall = 0;          // 1 for a tall screen
    float m_top_margin = 0.0f;  // pixels between the top of the frame and the top of the fitted area
    float m_aspect = 0.0f;      // long side over short side of the usable area
};
