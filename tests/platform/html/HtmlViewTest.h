#pragma once
// HtmlViewTest: a fixture that configures a screen the way launch does (frame size,
// safe insets, density, design resolution with its top margin, DPI scales) on the
// headless backend, and leaves both house-ad helpers without a view at the end.
//
//   launch(width, height, insetTop, insetBottom, density)   pixels; insets in density-independent units
//   runner()                                                the headless backend of the current screen
//   endBackend()                                            end the backend (its web views go with it)
//   helpers()                                               both helpers, named, for tables over them

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ApplicationConfig.h"
#include "BasehtmlHelper.h"
#include "DesignResolution.h"
#include "engine/headless/HeadlessRunner.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override { launch(1080.0f, 1920.0f, 0.0f, 0.0f, 1.0f); }

    void TearDown() override {
        htmlProduction::getInstance()->destroy();
        htmlIcon::getInstance()->destroy();
        m_runner.reset();
    }

    void launch(float width, float height, float insetTop, float insetBottom, float density) {
        htmlProduction::getInstance()->destroy();
        htmlIcon::getInstance()->destroy();
        m_runner.reset();
        const DesignResolution choice =
            DesignResolution::Choose(width, height, insetTop, insetBottom, density);
        engine::HeadlessRunner::_tSettings settings;
        settings.frameSize = engine::Size(width, height);
        settings.designSize = choice.m_size;
        settings.topMargin = choice.m_top_margin;
        m_runner = std::make_unique<engine::HeadlessRunner>(settings);

        ApplicationConfig* config = ApplicationConfig::getInstance();
        config->Init();
        config->m_frame_width = width;
        config->m_frame_height = height;
        config->m_density = density;
        config->m_safe_top = insetTop;
        config->m_safe_bottom = insetBottom;
        config->m_is_tall = choice.m_is_tall;
        config->m_design_size = choice.m_size;
        const float x = width / density / choice.m_size.width;
        const float y = height / density / choice.m_size.height;
        config->SetDpiScale(x < y ? x : y, x, y);
    }

    engine::HeadlessRunner& runner() { return *m_runner; }
    void endBackend() { m_runner.reset(); }

    static std::vector<std::pair<const char*, BasehtmlHelper*>> helpers() {
        return {{"htmlProduction", htmlProduction::getInstance()}, {"htmlIcon", htmlIcon::getInstance()}};
    }

private:
    std::unique_ptr<engine::HeadlessRunner> m_runner;
};
