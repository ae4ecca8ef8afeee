// The launch rule for the design resolution, over the screens the game must fit.

#include <gtest/gtest.h>

#include "ApplicationConfig.h"
#include "DesignResolution.h"

namespace {

// Each row gives a window in pixels, its insets before scaling, the density, and then the five
// results expected. The usable height is the window height less both insets times the density: for
// 40 and 20 at 2.75 that is 2340 - 110 - 55 = 2175. A tall screen keeps the width of 320 and gets
// a height of 2175 / (1080 / 320) = 644.4; the others get 320 x 568.
TEST(DesignResolution, ScreensOfEveryShape) {
    struct Case {
        const char* name;
        float width, height, insetTop, insetBottom, density;
        float designWidth, designHeight;
        int tall;
        float topMargin;
        float aspect;
    };
    // An inset of exactly 1 still shortens the usable height, 2280 to 2279, but yields no top
    // margin. Margins are in pixels after scaling, so 1.5 at density 2 gives 3. When the insets
    // use up the height, as 2000 + 400 does for 2280, the aspect is 0 rather than negative.
    const Case cases[] = {
        {"16:9 is not tall", 1080, 1920, 0, 0, 1.0f, 320, 568, 0, 0, 1920.0f / 1080.0f},
        {"2:1 without a cutout", 1080, 2160, 0, 0, 1.0f, 320, 640, 1, 0, 2.0f},
        {"2280 with a top inset of 80", 1080, 2280, 80, 0, 1.0f, 320, 2200.0f / (1080.0f / 320.0f), 1, 80,
         2200.0f / 1080.0f},
        {"a top inset of exactly 1 gives no margin", 1080, 2280, 1, 0, 1.0f, 320, 2279.0f / (1080.0f / 320.0f), 1,
         0, 2279.0f / 1080.0f},
        {"a top inset just above 1 gives a margin", 1080, 2280, 1.5f, 0, 2.0f, 320, 2277.0f / (1080.0f / 320.0f), 1,
         3.0f, 2277.0f / 1080.0f},
        {"insets scaled by the density", 1080, 2340, 40, 20, 2.75f, 320, 2175.0f / (1080.0f / 320.0f), 1, 110,
         2175.0f / 1080.0f},
        {"insets that bring a tall screen back to 16:9", 1080, 2160, 120, 120, 1.0f, 320, 568, 0, 0,
         1920.0f / 1080.0f},
        {"4:3 tablet", 1536, 2048, 0, 0, 1.0f, 320, 568, 0, 0, 2048.0f / 1536.0f},
        {"landscape window, long side over short", 1920, 1080, 0, 0, 1.0f, 320, 568, 0, 0, 1920.0f / 1080.0f},
        // A wide window is not a tall phone turned over: it letter-boxes 320 x 568.
        {"wide window 1400 x 600", 1400, 600, 0, 0, 1.0f, 320, 568, 0, 0, 1400.0f / 600.0f},
        {"ultra-wide 2560 x 1080", 2560, 1080, 0, 0, 1.0f, 320, 568, 0, 0, 2560.0f / 1080.0f},
        // Windows with no area left keep the ordinary size instead of dividing by zero.
        {"a window of no width", 0, 1920, 0, 0, 1.0f, 320, 568, 0, 0, 0},
        {"a window of no height", 1080, 0, 0, 0, 1.0f, 320, 568, 0, 0, 0},
        {"a window of no size", 0, 0, 0, 0, 1.0f, 320, 568, 0, 0, 0},
        {"insets that take the whole height", 1080, 2160, 1200, 960, 1.0f, 320, 568, 0, 0, 0},
        {"insets taller than the window", 1080, 2280, 2000, 400, 1.0f, 320, 568, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesignResolution r =
            DesignResolution::Choose(c.width, c.height, c.insetTop, c.insetBottom, c.density);
        EXPECT_FLOAT_EQ(r.m_size.width, c.designWidth);
        EXPECT_FLOAT_EQ(r.m_size.height, c.designHeight);
        EXPECT_EQ(r.m_is_tall, c.tall);
        EXPECT_FLOAT_EQ(r.m_top_margin, c.topMargin);
        // The aspect is long side over short, so it alone does not decide tallness: 1400 x 600
        // gives 2.33 and is still not tall.
        EXPECT_FLOAT_EQ(r.m_aspect, c.aspect);
    }
}

TEST(DesignResolution, The2280ScreenWorkedThrough) {
    // The usable height is 2280 - 80 = 2200, so the aspect is 2200 / 1080 = 2.037. One design unit
    // is 1080 / 320 = 3.375 pixels, and 2200 / 3.375 = 651.85.
    const DesignResolution r = DesignResolution::Choose(1080, 2280, 80, 0, 1.0f);
    EXPECT_NEAR(r.m_aspect, 2.037f, 0.001f);
    EXPECT_NEAR(r.m_size.height, 651.85f, 0.01f);
}

TEST(ApplicationConfig, TableAndInitialState) {
    EXPECT_EQ(ApplicationConfig::basic_designResolutionSize[0], engine::Size(320, 568));
    EXPECT_EQ(ApplicationConfig::basic_designResolutionSize[1], engine::Size(320, 640));
    EXPECT_EQ(ApplicationConfig::basic_designResolutionSize[2], engine::Size(320, 658));

    ApplicationConfig config;
    EXPECT_EQ(config.m_dpi_scale, 0.0f);
    EXPECT_EQ(config.m_safe_top, 0.0f);
    EXPECT_EQ(config.m_is_tall, 0);
    EXPECT_EQ(config.m_offset_y, 0.0f);
    EXPECT_EQ(config.m_design_size, engine::Size());
    EXPECT_FALSE(config.m_is_retina);

    // The arguments are the common scale, then x, then y. The x value differs from the other two
    // so that a mix-up would show.
    config.SetDpiScale(3.0f, 3.375f, 3.0f);
    EXPECT_EQ(config.m_dpi_scale, 3.0f);
    EXPECT_EQ(config.m_dpi_scale_x, 3.375f);
    EXPECT_EQ(config.m_dpi_scale_y, 3.0f);
    config.SetRetinaDisplay(true);
    config.SetSuperRetinaDisplay(true);
    config.SetIsiPhone(true);
    config.SetIsiPhoneX(true);
    config.SetIsiPad(true);
    config.m_safe_bottom = 34.0f;
    config.m_frame_width = 1080.0f;
    // Init must undo the setters and the directly assigned safe inset, but not the frame size.
    config.Init();
    EXPECT_EQ(config.m_dpi_scale_x, 0.0f);
    EXPECT_EQ(config.m_safe_bottom, 0.0f);
    EXPECT_FALSE(config.m_is_retina || config.m_is_super_retina || config.m_is_iphone || config.m_is_iphonex ||
                 config.m_is_ipad);
    EXPECT_EQ(config.m_frame_width, 1080.0f) << "Init leaves the frame size alone";

    EXPECT_EQ(ApplicationConfig::getInstance(), ApplicationConfig::getInstance());
}

}  // namespace
