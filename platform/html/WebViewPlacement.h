#pragma once
// WebViewPlacement: where the two house-ad web views stand over the window. Pure
// arithmetic on a description of the screen; margins come out in physical pixels
// from the window's left, top, right and bottom edges.
//
//   WebViewPlacement::Screen()            the screen as launch configured it (ApplicationConfig
//                                         and the SceneRunner's view); read at the moment of the call
//   WebViewPlacement::Production(screen)  the full-screen page: the fitted design area down to
//                                         50 design units above its bottom edge, kept clear of the
//                                         unsafe bands
//   WebViewPlacement::Icon(screen)        the icon strip: 87 x rate density-independent units high,
//                                         standing on the bottom unsafe band; in a window resized
//                                         taller than its design area (a phone turned upright), sized
//                                         for the design area and standing on its bottom edge
//
// Lengths in density-independent units (the DPI scales, the insets) are turned into
// pixels with the density, so a screen of density 2 gets the same layout as one of
// density 1 with half as many pixels. A density that is not positive counts as 1.

class WebViewPlacement {
public:
    struct _tScreen {
        float dpiScale = 0.0f;          // the smaller of the two below
        float dpiScaleX = 0.0f;         // density-independent units per design unit, across
        float dpiScaleY = 0.0f;         // density-independent units per design unit, down
        float density = 1.0f;           // pixels per density-independent unit
        float insetTop = 0.0f;          // unsafe band at the top, density-independent units
        float insetBottom = 0.0f;       // unsafe band at the bottom, density-independent units
        float frameWidth = 0.0f;        // pixels
        float frameHeight = 0.0f;       // pixels
        float designHeight = 0.0f;      // design units
        float verticalShift = 0.0f;     // pixels: how far the fitted design area stands below centred
        int isTall = 0;                 // 1 for a screen taller than 16:9
        float ordinaryHeight = 568.0f;  // design height of ordinary screens
        float tallHeight = 640.0f;      // design height of the shortest tall layout
        int resized = 0;                // 1 when the window is no longer the one launch measured
    };

    struct _tMargins {
        int left = 0;       // pixels from the window's left edge
        int top = 0;        // pixels from the window's top edge
        int right = 0;      // pixels from the window's right edge
        int bottom = 0;     // pixels from the window's bottom edge
        float t = 0.0f;     // the top term, pixels (logged)
        float b = 0.0f;     // the bottom term, pixels (logged)
        float addY = 0.0f;  // half the free vertical space around the design area, pixels (logged)
        float rate = 0.0f;  // icon strip only: density-independent units per unit of the icon page (logged)
    };

    static _tScreen Screen();
    static _tMargins Production(const _tScreen& screen);
    static _tMargins Icon(const _tScreen& screen);
};
