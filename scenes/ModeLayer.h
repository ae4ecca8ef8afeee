#pragma once
// ModeLayer: the start-level panel of the Lv99 mode, slid in over the mode select
// screen. Up to six start levels a page (level 1, then every tenth level up to 90),
// unlocked by the highest checkpoint reached; with a checkpoint above 59 it opens on
// the second page and two arrows flip between the pages. A start level opens the
// Lv99 game from that level; back slides the panel out.
//
//   init()                    build the panel and the arrows, then the buttons
//   updateBtn()               rebuild the start-level buttons of the current page
//   setPanelTouchEnabled(b)   set by the mode select screen once the panel has slid in
//   isPanelTouchEnabled() / getPageOffset()
//   StartLevelFrame(k)        the frame of start-level entry k (0 to 9)
//   SlotPosition(i)           where slot i (0 to 5) stands
//   LastStart()               the start level of the last slot pressed (the Lv99 game's argument)
//
// Tags (tag doubles as z-order): 1 panel, 2-7 start-level slots, 9 back, 10 right arrow, 11 left arrow.

#include <string>

#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class ModeLayer : public engine::Layer {
public:
    enum {
        TAG_PANEL = 1,
        TAG_SLOT_FIRST = 2,
        TAG_SLOT_LAST = 7,
        TAG_BACK = 9,
        TAG_RIGHT = 10,
        TAG_LEFT = 11
    };

    static std::string StartLevelFrame(int k);
    static engine::Vec2 SlotPosition(int slot);
    static int* LastStart();

    bool init() override;
    void updateBtn();
    void setPanelTouchEnabled(bool enabled) { m_touch_enabled = enabled; }
    bool isPanelTouchEnabled() const { return m_touch_enabled; }
    int getPageOffset() const { return m_page_offset; }

    ModeLayer() = default;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_touch_enabled = false;
    int m_page_offset = 0;
};
