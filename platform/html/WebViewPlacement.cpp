#include "WebViewPlacement.h"

#include <algorithm>
#include <cmath>

#include "ApplicationConfig.h"
#include "engine/scene/SceneRunner.h"

namespace {

constexpr float kDesignWidth = 320.0f;     // design units across every screen
constexpr float kBarHeight = 50.0f;        // design units kept free below the house-ad page
constexpr float kStripHeight = 87.0f;      // icon page units of the icon strip's height
constexpr float kIconPageHeight = 667.0f;  // icon page units of an ordinary screen's height

float densityOf(const WebViewPlacement::_tScreen& screen) {
    return screen.density > 0.0f ? screen.density : 1.0f;
}

constexpr float kSlack = 0.005f;  // pixels of rounding error forgiven before truncating

// Truncates towards zero, after forgiving the rounding error of float arithmetic (a
// margin worked out as 79.9999 is 80); a value that is not a finite int-sized number gives 0.
int toPixels(float value) {
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f) return 0;
    return static_cast<int>(value >= 0.0f ? value + kSlack : value - kSlack);
}

// The left and right margins and half the free vertical space, shared by both views.
struct _tSides {
    bool letterboxed = false;  // free space above and below the design area
    int side = 0;              // pixels on each side
    float addY = 0.0f;         // pixels
};

_tSides sidesOf(const WebViewPlacement::_tScreen& screen) {
    const float d = densityOf(screen);
    _tSides sides;
    if (screen.dpiScaleY > screen.dpiScaleX) {
        sides.letterboxed = true;
        sides.addY = (screen.dpiScaleY - screen.dpiScaleX) * screen.designHeight * 0.5f * d;
        return sides;
    }
    const float side = std::round((screen.frameWidth - kDesignWidth * screen.dpiScale * d) * 0.5f);
    sides.side = side > 0.0f ? toPixels(side) : 0;
    return sides;
}

}  // namespace

WebViewPlacement::_tScreen WebViewPlacement::Screen() {
    const ApplicationConfig* config = ApplicationConfig::getInstance();
    const engine::View& view = engine::SceneRunner::shared().view();
    _tScreen screen;
    screen.dpiScale = config->m_dpi_scale;
    screen.dpiScaleX = config->m_dpi_scale_x;
    screen.dpiScaleY = config->m_dpi_scale_y;
    screen.density = config->m_density;
    // After a resize the window is not the one launch measured: its scales are taken
    // from the view as launch takes them (frame over density over design size).
    const engine::Size frame = view.getFrameSize(), design = view.getDesignResolutionSize();
    const float density = config->m_density > 0.0f ? config->m_density : 1.0f;
    if (frame.width > 0.0f && frame.height > 0.0f && design.width > 0.0f && design.height > 0.0f &&
        (frame.width != config->m_frame_width || frame.height != config->m_frame_height)) {
        screen.dpiScaleX = frame.width / density / design.width;
        screen.dpiScaleY = frame.height / density / design.height;
        screen.dpiScale = std::min(screen.dpiScaleX, screen.dpiScaleY);
        screen.resized = 1;
    }
    screen.insetTop = config->m_safe_top;
    screen.insetBottom = config->m_safe_bottom;
    screen.frameWidth = view.getFrameSize().width;
    screen.frameHeight = frame.height > 0.0f ? frame.height : config->m_frame_height;
    screen.designHeight = view.getDesignResolutionSize().height;
    screen.verticalShift = view.getVerticalShift();
    screen.isTall = config->m_is_tall;
    screen.ordinaryHeight = ApplicationConfig::basic_designResolutionSize[0].height;
    screen.tallHeight = ApplicationConfig::basic_designResolutionSize[1].height;
    return screen;
}

WebViewPlacement::_tMargins WebViewPlacement::Production(const _tScreen& screen) {
    const float d = densityOf(screen);
    const _tSides sides = sidesOf(screen);
    const float bar = kBarHeight * screen.dpiScale * d;
    _tMargins m;
    m.left = m.right = sides.side;
    m.addY = sides.addY;
    if (sides.letterboxed) {
        // The design area stands verticalShift below centred: its top gap is addY + t,
        // its bottom gap addY - t.
        m.t = screen.verticalShift;
        m.b = 0.0f;
        m.top = toPixels(m.addY + m.t);
        m.bottom = toPixels(m.addY + m.b + bar - m.t);
    } else {
        // The design area fills the height; the page keeps out of both unsafe bands
        // and ends where the bar begins.
        m.t = screen.insetTop * d;
        m.b = screen.insetBottom * d;
        m.top = toPixels(m.t);
        m.bottom = toPixels(m.b + bar);
    }
    return m;
}

WebViewPlacement::_tMargins WebViewPlacement::Icon(const _tScreen& screen) {
    const float d = densityOf(screen);
    const _tSides sides = sidesOf(screen);
    const float h = screen.designHeight;
    float extra = h - screen.ordinaryHeight;
    if (h <= screen.tallHeight && screen.isTall == 1) extra = screen.tallHeight - screen.ordinaryHeight;
    // Launched so, the strip stands on the window's bottom; in a window resized taller than
    // its design area it keeps to the area: sized for its height, on its bottom edge (the gap
    // below the area is addY less the area's shift below centred).
    const bool keepToArea = screen.resized == 1 && sides.letterboxed;
    const float below = keepToArea ? sides.addY - screen.verticalShift : 0.0f;  // pixels
    const float frameUnits = (screen.frameHeight - (keepToArea ? 2.0f * sides.addY : 0.0f)) / d;
    const float pageHeight = kIconPageHeight + extra;
    _tMargins m;
    m.left = m.right = sides.side;
    m.addY = sides.addY;
    m.rate = pageHeight > 0.0f ? frameUnits / pageHeight : 0.0f;
    m.t = (frameUnits - kStripHeight * m.rate - screen.insetBottom) * d;
    m.b = screen.insetBottom * d;
    m.top = toPixels(m.t + (keepToArea ? sides.addY + screen.verticalShift : 0.0f));
    m.bottom = toPixels(m.b + below);
    return m;
}
