#pragma once
// MenuPilot: goes from the logo to a game of the chosen mode through the menus by
// touches only, like a person at the screen: waits out the logo, presses game
// start on the title, closes the news notice, and on the mode select presses the
// mode's button (the Lv99 mode through its start-level panel, level 1; the
// challenge through its announcement's start button when that screen exists). On
// a fresh install the mode select lets only the normal game start: the pilot then
// presses it and taps through the how-to page. Each screen is given a moment
// (kSettle) before a press, as a player would. Works the same in the window and
// headless.
//
//   MenuPilot(mode)       mode: 0 normal, 1 hard, 2 danger, 3 Lv99, 13 challenge
//   attach() / detach()   run step() every frame as a step of the SceneRunner's scheduler
//   step(dt)              one look at the running screen; queues at most one touch event
//   inGame()              a game scene is running (the pilot's work is done)
//   screens()             the screens passed so far, in order ("logo", "title", "mode", "howto", "game")

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"

namespace engine {
class Node;
}

class MenuPilot {
public:
    static constexpr float kSettle = 0.3f;  // seconds a screen shows before the pilot presses

    explicit MenuPilot(int mode);
    ~MenuPilot();
    MenuPilot(const MenuPilot&) = delete;
    MenuPilot& operator=(const MenuPilot&) = delete;

    void attach();
    void detach();
    void step(float dt);
    bool inGame() const { return m_in_game; }
    const std::vector<std::string>& screens() const { return m_screens; }

private:
    void seen(const char* screen);
    bool press(const engine::Node* node);
    bool pressAt(const engine::Vec2& world);

    int m_mode;
    bool m_attached = false;
    bool m_in_game = false;
    bool m_tap_open = false;
    engine::Vec2 m_tap_point;
    float m_calm = 0.0f;  // seconds the running screen has been waiting for a press
    std::vector<std::string> m_screens;
};
