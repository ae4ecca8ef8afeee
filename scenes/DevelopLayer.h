#pragma once
// DevelopLayer: the maker panel the title slides in from its maker button. Buttons
// open the maker's app list, the maker's web site and the maker's pages on three
// social networks in the browser (CommonDispatcher::UrlOpen); a close button ends
// the panel. An opaque black colour layer of the window's size; built on its first
// frame.
//
//   init()                       black, opaque; touch disabled; state 0
//   updateGame(dt)               every frame: state 0 builds, 1 goes on to 2, 2 and 4 wait
//   getPanelState()              0 build, 1 built, 2 showing, 4 closed (the title watches for 4)
//   setPanelTouchEnabled(b)      set by the title once the panel has slid in, cleared as it leaves
//   SocialPage(i)                static: the link of social button i (0, 1, 2: tags 4, 5, 6), a build setting
//
// Tags (tag doubles as z-order): 0 backdrop, 1 app list, 2 web site, 3 close, 4-6 the social pages.
// Touches are tested in the order 2, 1, 4, 5, 6, 3; after a link has opened, the next touch point is tested.

#include <string>

#include "TitlePanel.h"
#include "engine/input/Touch.h"
#include "engine/scene/ColorLayer.h"

class DevelopLayer : public engine::ColorLayer, public TitlePanel {
public:
    enum { TAG_BG = 0, TAG_APPLIST = 1, TAG_SITE = 2, TAG_CLOSE = 3, TAG_SOCIAL_A = 4, TAG_SOCIAL_B = 5, TAG_SOCIAL_C = 6 };

    static std::string SocialPage(int index);

    bool init() override;
    void updateGame(float dt);
    int getPanelState() const override { return m_state; }
    void setPanelTouchEnabled(bool enabled) override { m_touch_enabled = enabled; }
    bool isPanelTouchEnabled() const { return m_touch_enabled; }

    DevelopLayer() = default;

protected:
    ~DevelopLayer() override;

private:
    void build();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_touch_enabled = false;
    int m_state = 0;
};
