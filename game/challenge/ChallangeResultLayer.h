#pragma once
// ChallangeResultLayer: the end of a challenge match, slid down over the course by
// the challenge play layer (child 192). It compares the two scores and shows both
// results; a win adds rank points at once to the challenge player record (saved)
// and, after the next button, counts them star by star, announcing every class
// reached on the way with the class banner. A loss or a draw costs nothing. Then
// the title button and the retry button (the next match), the latter with an
// interstitial on every second use (the pacing counter shared with the other
// screens). Step machine updateGame(dt) every frame while visible.
//
//   init()                 load an interstitial, the result atlas, the panel, the hidden buttons,
//                          banner and icon strip, the cached actions; state 0
//   UpdateResult(arg)      decide win, loss or draw and lay the result out; nothing for null
//   showIconAd(delay)      slide the icon strip in when the icon page has loaded
//   updateGame(dt)         one step (nothing while hidden)
//   replaceScene()         sets the leave-requested flag (nothing reads it)
// Observation (tests, the autoplay player, the gallery)
//   getState() / getPointsToAdd() / getShownPoints() / getOutcome() / getGained() / getClassUps()
//   isSaved()              false when the points of a win could not be saved (a notice then says so)
//
// Tags: 0 dim; 1 panel; 2 star panel (holding the ten stars 9-18); 3 class badge; 4 points
// to add; 5 class name; 6, 7 result panels; 20, 21 names; 23, 24 scores; 26 class banner
// (label 27); 28 title; 29 retry (next match); 30 next (star count); 32 icon-ad strip; 33 the
// notice that the points could not be saved.

#include <string>
#include <vector>

#include "engine/animation/Action.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class ChallangeResultLayer : public engine::Layer {
public:
    // The figures of the match.
    struct _tArg {
        std::string m_playerName;
        int m_playerPoint = 0;  // challenge points before this match
        int m_playerScore = 0;  // trees the player crossed
        std::string m_opponentName;
        int m_opponentPoint = 0;
        int m_opponentScore = 0;  // the opponent's drawn score
    };

    enum Outcome { OUTCOME_NONE, OUTCOME_WIN, OUTCOME_LOSS, OUTCOME_DRAW };

    enum {
        TAG_DIM = 0,
        TAG_PANEL = 1,
        TAG_STAR_PANEL = 2,
        TAG_BADGE = 3,
        TAG_POINTS_TO_ADD = 4,
        TAG_CLASS_NAME = 5,
        TAG_RESULT_PLAYER = 6,
        TAG_RESULT_OPPONENT = 7,
        TAG_STAR_FIRST = 9,
        TAG_NAME_PLAYER = 20,
        TAG_NAME_OPPONENT = 21,
        TAG_SCORE_PLAYER = 23,
        TAG_SCORE_OPPONENT = 24,
        TAG_BANNER = 26,
        TAG_BANNER_LABEL = 27,
        TAG_TITLE_BUTTON = 28,
        TAG_RETRY_BUTTON = 29,
        TAG_NEXT_BUTTON = 30,
        TAG_ICON_STRIP = 32,
        TAG_SAVE_FAILED = 33,
    };
    static constexpr int kStars = 10;

    ChallangeResultLayer() = default;
    ~ChallangeResultLayer() override;
    bool init() override;
    void UpdateResult(const _tArg* arg);
    void showIconAd(float delay);
    void updateGame(float dt);
    void replaceScene();

    int getState() const { return m_state; }
    int getPointsToAdd() const { return m_pointsToAdd; }
    int getShownPoints() const { return m_arg.m_playerPoint; }  // counted up during the star count
    Outcome getOutcome() const { return m_outcome; }
    int getGained() const { return m_gained; }
    bool isSaved() const { return m_saved; }
    // The names of the classes the banner announced, in order.
    const std::vector<std::string>& getClassUps() const { return m_classUps; }

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    engine::Node* star(int i) const;

    bool m_leaveRequested = false;
    float m_timer = 0.0f;  // seconds
    int m_pointsToAdd = 0;
    int m_state = 0;
    engine::IntrusivePtr<engine::Action> m_starPop[kStars];
    engine::IntrusivePtr<engine::Action> m_bannerIn;
    engine::IntrusivePtr<engine::Action> m_bannerOut;
    _tArg m_arg;

    Outcome m_outcome = OUTCOME_NONE;
    int m_gained = 0;
    bool m_saved = true;
    std::vector<std::string> m_classUps;
};
