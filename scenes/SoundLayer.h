#pragma once
// SoundLayer: the sound settings panel the title slides in over itself. One
// level 0 to 10 for music and effects alike, down and up buttons (the volume
// changes at once, with a sample of "Sound/next.wav"), a back button that saves
// the level into the system record and closes the panel, and a privacy-policy
// button. Built on its first frame.
//
//   init()                       level from the saved volume; touch disabled; state 0
//   updateGame(dt)               state 0: build; 1: on to 2; 2, 4: nothing
//   getPanelState()              0 build, 1 built, 2 showing, 4 closed by the back button
//   setPanelTouchEnabled(b)      set by the title once the panel has slid in
//   getLevel()                   the level shown
//   LevelOf(volume)              volume x 10 in single precision, truncated (0.7 gives 7)
//
// Tags (tag doubles as z-order): 0 shade, 1 panel, 4 level, 5 up, 6 down, 7 back, 8 privacy.

#include "TitlePanel.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class SoundLayer : public engine::Layer, public TitlePanel {
public:
    enum {
        TAG_SHADE = 0,
        TAG_PANEL = 1,
        TAG_LEVEL = 4,
        TAG_UP = 5,
        TAG_DOWN = 6,
        TAG_BACK = 7,
        TAG_PRIVACY = 8
    };

    static int LevelOf(float volume);

    bool init() override;
    void updateGame(float dt);
    int getPanelState() const override { return m_state; }
    void setPanelTouchEnabled(bool enabled) override { m_touch_enabled = enabled; }
    bool isPanelTouchEnabled() const { return m_touch_enabled; }
    int getLevel() const { return m_level; }

    SoundLayer() = default;

protected:
    ~SoundLayer() override;

private:
    void build();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void setLevel(int level);

    bool m_touch_enabled = false;
    int m_level = 10;
    int m_state = 0;
};
