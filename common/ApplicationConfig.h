#pragma once
// ApplicationConfig: the screen configuration, filled in once at launch and read
// by every screen. All members are zero or false until launch fills them; launch
// writes them directly, screens only read them.
//
//   getInstance()                               the one record (Singleton)
//   SetDpiScale(scale, scaleX, scaleY)          store the three DPI members in that order
//   SetRetinaDisplay(b) / SetSuperRetinaDisplay(b)   store one flag (not used on this platform)
//   SetIsiPhone(b) / SetIsiPhoneX(b) / SetIsiPad(b)  store one flag (not used on this platform)
//   Init()                                      zero the flags, the DPI members and the insets
//   basic_designResolutionSize[3]               320 x 568 (ordinary screens; 568 is the reference height),
//                                               320 x 640 (its width is used for tall screens), 320 x 658

#include "Singleton.h"
#include "engine/base/Size.h"

class ApplicationConfig : public Singleton<ApplicationConfig> {
public:
    static const engine::Size basic_designResolutionSize[3];

    ApplicationConfig();

    void SetDpiScale(float scale, float scaleX, float scaleY);
    void SetRetinaDisplay(bool on) { m_is_retina = on; }
    void SetSuperRetinaDisplay(bool on) { m_is_super_retina = on; }
    void SetIsiPhone(bool on) { m_is_iphone = on; }
    void SetIsiPhoneX(bool on) { m_is_iphonex = on; }
    void SetIsiPad(bool on) { m_is_ipad = on; }
    void Init();

    float m_dpi_scale = 0.0f;         // the smaller of m_dpi_scale_x and m_dpi_scale_y
    float m_dpi_scale_x = 0.0f;       // frame width / density / window width
    float m_dpi_scale_y = 0.0f;       // frame height / density / window height
    bool m_is_retina = false;         // high-density display
    bool m_is_super_retina = false;   // very-high-density display
    float m_frame_width = 0.0f;       // drawing surface, pixels
    float m_frame_height = 0.0f;      // drawing surface, pixels
    float m_density = 0.0f;           // display density factor
    bool m_is_iphone = false;         // device family flags
    bool m_is_ipad = false;
    bool m_is_iphonex = false;
    float m_safe_top = 0.0f;          // unsafe bands (display cutout), density-independent units
    float m_safe_bottom = 0.0f;
    float m_safe_left = 0.0f;
    float m_safe_right = 0.0f;
    int m_is_tall = 0;                // 1 when the screen is taller than 16:9 (aspect above 1.78)
    float m_offset_y = 0.0f;          // vertical layout offset, added to every fixed layout y
    engine::Size m_design_size;       // the design resolution chosen at launch
};
