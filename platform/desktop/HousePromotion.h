#pragma once
// HousePromotion: the desktop's stand-in for an ad network, a promotion of the
// maker's other games drawn by the platform over the game in the SceneRunner's
// overlay. It runs the same cycle the game polls on a phone:
//
//   idle --Load--> loading --next frame--> loaded --Display--> shown --close--> idle
//
// A rewarded promotion counts down kRewardSeconds while shown (seconds of frame
// time, counted only while the frame loop steps); closing it after the countdown
// has run out grants the reward, closing it earlier does not. The panel has a
// close button and a button that opens the maker's app list; the back key closes
// it too. While shown the game hears no input and its music and effects pause.
//
//   HousePromotion(kind[, rewardSeconds])
//   Load()            start loading unless loading, loaded or shown
//   IsLoading()       loading (until the next frame)
//   IsLoaded()        one promotion is ready to show
//   Display()         show the loaded promotion; nothing when none is loaded
//   IsClose()         not shown (true before the first Display, after each close, and when the overlay was cleared)
//   IsReward()        the last shown promotion was watched to the end (rewarded kind only)
//   IsShowing()       shown now
//   Close()           what the close button does
//   Panel()           the panel while shown, else null
//   Remaining()       seconds of countdown left while shown
//
// Main thread only.

#include <cstdint>

class DesktopPanel;

class HousePromotion {
public:
    enum class Kind { Interstitial, Rewarded };
    static constexpr float kRewardSeconds = 5.0f;

    explicit HousePromotion(Kind kind, float rewardSeconds = kRewardSeconds);
    ~HousePromotion();
    HousePromotion(const HousePromotion&) = delete;
    HousePromotion& operator=(const HousePromotion&) = delete;

    void Load();
    bool IsLoading() const;
    bool IsLoaded() const;
    void Display();
    bool IsClose() const;
    bool IsReward() const { return m_reward; }
    bool IsShowing() const { return m_state == State::Shown; }
    void Close();
    DesktopPanel* Panel() const;
    float Remaining() const { return m_remaining; }

private:
    enum class State { Idle, Loading, Shown };

    void step(float dt);
    void showCountdown();
    void recoverLostPanel();

    Kind m_kind;
    float m_rewardSeconds;
    State m_state = State::Idle;
    uint64_t m_loadFrame = 0;      // frame in which Load was called
    float m_remaining = 0.0f;
    bool m_reward = false;
    bool m_musicPaused = false;
    int m_tag;
};
