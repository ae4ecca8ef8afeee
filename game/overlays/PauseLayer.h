#pragma once
// PauseLayer: the pause menu over a game (child 189 of the play layer, hidden
// until the menu button is touched). Built on its first frame; the continue,
// retry and title buttons reach the play layer through the game scene. While it
// is shown and the icon-ad page has loaded, the icon-ad strip is shown with it.
//
//   init()                 schedule updateGame, listen for touches, ask htmlIcon to load the icon page
//   updateGame(dt)         state 0: build the nodes; 1: on to 2; 2: show the icon strip once it loaded; 4: nothing
//   setVisible(b)          show or hide; hiding also hides the icon-ad web view
//   replaceScene()         sets the leave-requested flag once (nothing calls it)
//
// Tags (tag doubles as z-order): 0 shade, 1 panel, 4 continue, 3 retry, 5 title, 6 icon strip.

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class PauseLayer : public engine::Layer {
public:
    enum {
        TAG_SHADE = 0,
        TAG_PANEL = 1,
        TAG_RETRY = 3,
        TAG_CONTINUE = 4,
        TAG_TITLE = 5,
        TAG_ICON_STRIP = 6,
    };

    PauseLayer() = default;
    bool init() override;
    void updateGame(float dt);
    void setVisible(bool visible) override;
    void replaceScene();
    int getState() const { return m_state; }

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void build();

    bool m_leaveRequested = false;
    int m_state = 0;  // 0 build, 1 built, 2 running, 4 leaving
};
