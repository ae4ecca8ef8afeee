#pragma once
// The autoplay player as an application of its own, for a runner with a real frame
// loop (the desktop window, the browser): the game of the chosen mode (reached from the
// logo through the menus by the menu pilot, or directly) plays itself
// at the runner's pace, the result line is printed once the result panel shows, and
// after lingerSeconds of the panel the runner is asked to quit.
//
//   AutoplayApp(options, quit[, lingerSeconds])   quit: ends the runner's loop
//   finished()                                    the result panel has shown

#include <functional>
#include <memory>

#include "AutoplayOptions.h"
#include "engine/platform/AppLifecycle.h"

class AutoPlayer;
class MenuPilot;

class AutoplayApp : public engine::AppLifecycle {
public:
    AutoplayApp(const AutoplayOptions& options, std::function<void()> quit, float lingerSeconds = 2.0f);
    ~AutoplayApp() override;

    bool onLaunched() override;
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    bool finished() const;

private:
    AutoplayOptions m_options;
    std::function<void()> m_quit;
    std::unique_ptr<AutoPlayer> m_player;
    std::unique_ptr<MenuPilot> m_pilot;  // the menus' way in (builds with the menus only)
    float m_lingerSeconds;
    float m_linger = 0.0f;
    int m_arg = 0;
};
