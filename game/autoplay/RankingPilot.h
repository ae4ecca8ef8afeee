#pragma once
// RankingPilot: the autoplay's hand on the ranking-account screens, by touches and
// typed text only, like a person at the screen. On the registration screen it taps
// the box, types the name through the backend's text input (the function given),
// and presses the entry button. On a rank-change page it presses next. With browsing on, once the game's
// result panel is shown it leaves for the title, presses the ranking button, acknowledges any rank-change
// pages (closing an interstitial on the way, as a player would), pages through the four kinds on the ranking
// screen, opens both lists of every kind that has a record, and goes back to the title; for each list shown
// it reports one line:
//   "ranking: kind=K list=top|around rows=N first=RANK:NAME:SCORE"  (first=- for an empty list)
// Each screen is given a moment (kSettle) before a press.
//
//   RankingPilot(name, typeText)   name typed on the registration screen; typeText hands text to the
//                                  backend's text input (as a keyboard or an IME would)
//   setBrowsing(on, gameOver)      browse after the game; gameOver() tells when the result panel shows
//   attach() / detach()            run step() every frame as a step of the SceneRunner's scheduler
//   step(dt)                       one look at the running screen; queues at most one touch or text
//   registered()                   the entry button has been pressed
//   done()                         browsing has ended back at the title (or browsing is off)
//   lines()                        the lines reported so far; onLine is called with each as well

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}

class RankingPilot {
public:
    static constexpr float kSettle = 0.3f;  // seconds

    RankingPilot(std::string name, std::function<void(const std::string&)> typeText);
    ~RankingPilot();
    RankingPilot(const RankingPilot&) = delete;
    RankingPilot& operator=(const RankingPilot&) = delete;

    void setBrowsing(bool on, std::function<bool()> gameOver);
    void attach();
    void detach();
    void step(float dt);
    bool registered() const { return m_registered; }
    bool done() const { return !m_browsing || m_done; }
    const std::vector<std::string>& lines() const { return m_lines; }

    std::function<void(const std::string&)> onLine;

private:
    void stepRegistration();
    void stepBrowsing();
    bool press(const engine::Node* node);
    void report(const engine::Node* list);

    std::string m_name;
    std::function<void(const std::string&)> m_typeText;
    std::function<bool()> m_gameOver;
    bool m_attached = false;
    bool m_browsing = false;
    bool m_done = false;
    bool m_registered = false;
    bool m_typed = false;
    bool m_tap_open = false;
    engine::Vec2 m_tap_point;
    float m_calm = 0.0f;
    const void* m_screen = nullptr;  // the screen last looked at
    bool m_asked_ranking = false;    // the title's ranking button was pressed
    int m_kinds_done = 0;            // kinds of the ranking screen paged past
    int m_lists_done = 0;            // lists of the current kind shown (0, 1 or 2)
    bool m_list_reported = false;
    std::vector<std::string> m_lines;
};
