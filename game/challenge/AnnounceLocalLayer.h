#pragma once
// AnnounceLocalLayer: the versus card before a challenge match. The player's card
// (name and rank class) stands from the start; a little over a second later the
// opponent's card slides in with the announcement sound, the versus emblem spins
// in and the start button appears. Start draws the opponent's type and the score
// it will reach, and opens the game scene in the challenge mode with the match
// record through a 1 s tile transition. Step machine updateGame(dt) every frame.
//
//   init()                   the atlases, the sounds, the touch listener; state 0
//   setRecord(record)        copy the announcement record (before the first frame)
//   initLocal()              build the screen (the first step)
//   updateGame(dt)           one step
//   replaceGameScene()       once: draw the opponent and open the match
//   replaceTitleScene()      once: the title through a 0.6 s fade through black
//   getState() / getRecord() / getMatch()   observation (getMatch: the record handed to the
//                            game scene, once started)
//   SetTitleScene(factory)   the title scene factory (set at start-up); none: the title is not opened
//
// Tags (tag doubles as z-order): 0, 1 backgrounds; 2 player card; 3 opponent card; 4, 5
// names (in cards 2 and 3); 6, 7 classes (in cards 2 and 3); 8 start button; 9 versus emblem.

#include <functional>
#include <string>

#include "ChallangePlayLayer.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class AnnounceLocalLayer : public engine::Layer {
public:
    // The announcement record, built by the caller (BuildRecord) and copied here.
    struct _tAnnounceLocalLayerArg {
        std::string m_playerName;
        int m_playerPoint = 0;  // the player's challenge points
        std::string m_opponentName;
        int m_opponentPoint = 0;
    };

    enum {
        TAG_BG_UPPER = 0,
        TAG_BG_LOWER = 1,
        TAG_PLAYER_CARD = 2,
        TAG_OPPONENT_CARD = 3,
        TAG_PLAYER_NAME = 4,
        TAG_OPPONENT_NAME = 5,
        TAG_PLAYER_CLASS = 6,
        TAG_OPPONENT_CLASS = 7,
        TAG_START_BUTTON = 8,
        TAG_VS = 9,
    };

    using SceneFactory = std::function<engine::IntrusivePtr<engine::Scene>()>;

    AnnounceLocalLayer() = default;
    ~AnnounceLocalLayer() override;
    bool init() override;
    void setRecord(const _tAnnounceLocalLayerArg& record) { m_record = record; }
    void initLocal();
    void updateGame(float dt);
    void replaceGameScene();
    void replaceTitleScene();

    int getState() const { return m_state; }
    const _tAnnounceLocalLayerArg& getRecord() const { return m_record; }
    const ChallangePlayLayer::_tPlayLayerArg& getMatch() const { return m_match; }

    static void SetTitleScene(SceneFactory factory);

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    _tAnnounceLocalLayerArg m_record;
    bool m_leaveRequested = false;
    float m_timer = 0.0f;  // seconds
    int m_state = 0;
    ChallangePlayLayer::_tPlayLayerArg m_match;
};
