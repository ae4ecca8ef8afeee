#pragma once
// DesktopPanel: a modal panel the desktop platform draws in the SceneRunner's
// overlay, above every scene: a dimmed window, a wooden board with a cream face in
// its centre (the game's own colours, green buttons with a lip), text
// lines and buttons. While it is shown it takes every key and every touch that
// begins, so the game beneath hears none; a touch held in the game when the panel
// opens is cancelled there at once (the game's release never comes from a click on
// the panel). The back key calls onBack.
//
//   DesktopPanel::create(width, height)       panel size in design units, centred in the window
//   addText(text, size, y[, color])           a centred line y design units above the panel's centre; the label
//   addButton(text, x, y, w, h, onTap)        a button centred at (x, y) from the panel's centre; the button node
//   panel()                                   the panel node (children are placed in its space)
//   tap(location)                             what a touch at a world location does (the listener calls it)
//   onBack                                    called on the back key (may be empty)
//
// A call-back may remove the panel; the panel stays alive until the call-back returns.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/text/SystemText.h"

class DesktopPanel : public engine::Layer {
public:
    static engine::IntrusivePtr<DesktopPanel> create(float width, float height);
    bool init(float width, float height);

    engine::SystemText* addText(const std::string& text, float size, float y,
                                 const engine::Color& color = engine::Color(0x4a, 0x2c, 0x1a));
    engine::Node* addButton(const std::string& text, float x, float y, float w, float h, std::function<void()> onTap);
    engine::Node* panel() const { return m_panel; }
    void tap(const engine::Vec2& location);

    std::function<void()> onBack;

    DesktopPanel() = default;

private:
    struct _tButton {
        engine::Node* node = nullptr;
        std::function<void()> onTap;
    };

    engine::ColorLayer* m_panel = nullptr;
    std::vector<_tButton> m_buttons;
};
