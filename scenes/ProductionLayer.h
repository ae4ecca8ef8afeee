#pragma once
// ProductionLayer: the full-screen house ad the title lays over itself once a run.
// The house-ad page of htmlProduction covers the design area except the bottom
// 50 design units, where a bar with a close button lies; a black shade covers the
// window behind it. Closing destroys the page's view, so the ad never comes again
// in this run. Built on its first frame.
//
//   isReady()                    static: the house-ad page has loaded; after a failed load it starts
//                                the load again and answers false (false while loading too)
//   init()                       state 0 when the page has loaded, else 4 (and a finished load restarts);
//                                touch disabled
//   updateGame(dt)               every 0.016 s: state 0 builds and shows the page, 1 enables touch, 2 and 4 wait
//   getPanelState()              0 build, 1 built, 2 showing, 4 closed or not ready (the title removes it)
//   setPanelTouchEnabled(b)      touches are handled only while set (the layer sets it itself in state 1)
//
// Tags (tag doubles as z-order): 0 shade, 1 bar, 2 close button.

#include "TitlePanel.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class ProductionLayer : public engine::Layer, public TitlePanel {
public:
    enum { TAG_SHADE = 0, TAG_BAR = 1, TAG_CLOSE = 2 };

    static bool isReady();

    bool init() override;
    void updateGame(float dt);
    int getPanelState() const override { return m_state; }
    void setPanelTouchEnabled(bool enabled) override { m_touch_enabled = enabled; }
    bool isPanelTouchEnabled() const { return m_touch_enabled; }

    ProductionLayer() = default;

protected:
    ~ProductionLayer() override;

private:
    void build();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_touch_enabled = false;
    int m_state = 4;
};
