#pragma once
// A web view that records what it is told. A load stays unfinished until the test
// ends it with completeLoad(success).
//
//   (WebView operations)
//   urls()                    every URL loaded, in order
//   margins()                 last margins (left, top, right, bottom)
//   scrollEnabled()
//   completeLoad(success)     end the current load

#include <array>
#include <string>
#include <vector>

#include "engine/services/WebView.h"

namespace engine {

class HeadlessWebView : public WebView {
public:
    void loadURL(const std::string& url) override;
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void setScrollEnabled(bool enabled) override { m_scroll = enabled; }
    void setMargins(int left, int top, int right, int bottom) override {
        m_margins = {left, top, right, bottom};
    }
    bool lastLoadFinished() const override { return m_finished; }
    bool lastLoadSucceeded() const override { return m_succeeded; }

    const std::vector<std::string>& urls() const { return m_urls; }
    const std::array<int, 4>& margins() const { return m_margins; }
    bool scrollEnabled() const { return m_scroll; }
    void completeLoad(bool success);

private:
    std::vector<std::string> m_urls;
    std::array<int, 4> m_margins{0, 0, 0, 0};
    bool m_visible = false;
    bool m_scroll = true;
    bool m_finished = true;
    bool m_succeeded = false;
};

}  // namespace engine
