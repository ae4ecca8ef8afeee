#include "DesignResolution.h"

#include "ApplicationConfig.h"

DesignResolution DesignResolution::Choose(float width, float height, float insetTop, float insetBottom,
                                          float density) {
    DesignResolution choice;
    const float c = width;
    const float d = height - (insetTop + insetBottom) * density;
    // A window without an area left (no width, no height, or insets that take
    // the whole height) has no shape to measure: it keeps the ordinary size
    // rather than dividing by zero into an infinite or empty design height.
    const bool measurable = c > 0.0f && d > 0.0f;
    choice.m_aspect = !measurable ? 0.0f : d > c ? d / c : c / d;
    // Only a portrait frame can be a tall phone: a landscape window, however wide,
    // letter-boxes the ordinary 320 x 568 area instead of shrinking its height.
    const bool portrait = d > c;
    if (measurable && portrait && choice.m_aspect > 1.78f) {
        const float designWidth = ApplicationConfig::basic_designResolutionSize[1].width;
        choice.m_is_tall = 1;
        choice.m_size = engine::Size(designWidth, d / (c / designWidth));
        choice.m_top_margin = insetTop > 1.0f ? insetTop * density : 0.0f;
    } else {
        choice.m_is_tall = 0;
        choice.m_size = ApplicationConfig::basic_designResolutionSize[0];
        choice.m_top_margin = 0.0f;
    }
    return choice;
}
