#pragma once
// The autoplay player as an application of its own, for a runner with a real frame
// loop (the desktop window, the browser): the game of the chosen mode plays itself
// at the runner's pace (opened directly with --mode, else reached from the logo
// through the menus by touches), the result line is printed once the result panel shows, the
// best's proof outcome ("play proof: verified", "play proof refused: REASON") once it has its
// answer when one was sent, and after lingerSeconds of the panel the runner is asked to quit.
// A ranked game opened directly against a service first registers the account (a name and no
// password in the save files) and settles the game's seed ticket, on an empty scene, as the
// headless session does.
//
//   AutoplayApp(options, quit, type[, lingerSeconds])   quit: ends the runner's loop; type: commits text as
//                                                      the backend's keyboard does (the registration name)
//   finished()                                    the result panel has shown

#include <functional>
#include <memory>
#include <string>

#include "AutoplayOptions.h"
#include "engine/platform/AppLifecycle.h"

class AutoPlayer;
class ChallengeAutoPlayer;
class MenuPilot;
class RankingPilot;
class RegisterWebAPI;

class AutoplayApp : public engine::AppLifecycle {
public:
    AutoplayApp(const AutoplayOptions& options, std::function<void()> quit,
                std::function<void(const std::string&)> type, float lingerSeconds = 2.0f);
    ~AutoplayApp() override;

    bool onLaunched() override;
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    bool finished() const;

private:
    AutoplayOptions m_options;
    std::function<void()> m_quit;
    void finished(const std::string& line);  // prints the line, then lingers and quits
    void prepareVerifiedGame();              // the account and the ticket, then the game

    std::unique_ptr<AutoPlayer> m_player;
    std::unique_ptr<ChallengeAutoPlayer> m_challenge;  // plays the challenge (mode 13) from its announcement
    std::unique_ptr<MenuPilot> m_pilot;  // null when the game is opened directly (--mode)
    std::unique_ptr<RankingPilot> m_rankingPilot;  // registration and ranking screens (null with --mode)
    std::function<void(const std::string&)> m_type;
    float m_lingerSeconds;
    float m_linger = 0.0f;
    bool m_proofPrinted = false;
    std::unique_ptr<RegisterWebAPI> m_register;
    bool m_prepareFilled = false;
    int m_arg = 0;  // the Lv99 start level (not read by modes 0 to 2)
};
