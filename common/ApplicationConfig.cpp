#include "ApplicationConfig.h"

const engine::Size ApplicationConfig::basic_designResolutionSize[3] = {
    engine::Size(320.0f, 568.0f),
    engine::Size(320.0f, 640.0f),
    engine::Size(320.0f, 658.0f),
};

ApplicationConfig::ApplicationConfig() {
    Init();
}

void ApplicationConfig::SetDpiScale(float scale, float scaleX, float scaleY) {
    m_dpi_scale = scale;
    m_dpi_scale_x = scaleX;
    m_dpi_scale_y = scaleY;
}

void ApplicationConfig::Init() {
    m_dpi_scale = 0.0f;
    m_dpi_scale_x = 0.0f;
    m_dpi_scale_y = 0.0f;
    m_is_retina = false;
    m_is_super_retina = false;
    m_is_iphone = false;
    m_is_ipad = false;
    m_is_iphonex = false;
    m_safe_top = 0.0f;
    m_safe_bottom = 0.0f;
    m_safe_left = 0.0f;
    m_safe_right = 0.0f;
}
