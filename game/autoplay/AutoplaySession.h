#pragma once
// AutoplaySession: one headless game played by the AutoPlayer, set up as the
// desktop game sets itself up, with no window: the headless backend with the
// game's assets, the save files in a directory of their own, the ranking client
// over HTTP (libcurl) to the given service, the desktop's rewarded and
// interstitial promotions. With --mode the game of that mode opens at once;
// otherwise the logo comes first and the MenuPilot goes through the menus to the
// game of the chosen mode (the title follows every game). With --mode of a ranked
// game and a service, the account is registered first (when the save files hold a
// name but no password) and the game's seed ticket asked for, both waited for
// before the game starts, so that the game can be verified. One at a time.
//
//   AutoplaySession(options[, assetDir])   set everything up; the game starts on the first frame (the Lv99
//                                          game at options' start level, which the caller has checked)
//   run()                                  frames until the result panel shows (and, with --browse-ranking, the
//                                          ranking screens have been browsed, and the best's proof has its
//                                          answer) or the time limit; true when it did
//   proofLine()                            "play proof: verified", "play proof refused: REASON", "play proof:
//                                          busy" ...; "" when the game sent no proof
//   runUntil(pred, maxFrames)              frames until pred() holds (checked before each frame and after the
//                                          last); false when it never did
//   frame()                                one frame
//
// Frames run as fast as they compute, except while an HTTP request is waiting for
// its answer: then each frame lasts its frame time of real time, so that the
// network's answer arrives within the tasks' time-outs as it would on a phone.
//   player() / pilot() / runner() / playLayer()   the parts, for tests (playLayer is null between games,
//                                          pilot null with --mode)
//   challengePlayer()                      the player of the challenge (mode 13), which starts on the
//                                          announcement of a match; the end of a match asked to go on
//                                          leads to the next announcement
//   isFinished() / resultLine()            the player of the mode has finished / its result line
//   lv99Layer() / machine()                the running Lv99 play layer / any mode's play machine, or null
//   rankingPilot()                         the registration and ranking-screen hand (null with --mode)
//   dataDir()                              where the save files are
//   ~AutoplaySession()                     end the game and restore the services

#include <functional>
#include <memory>
#include <string>

#include "AutoPlayer.h"
#include "AutoplayOptions.h"
#include "ChallengeAutoPlayer.h"

class MenuPilot;
class Lv99PlayLayer;
class PlayLayer;
class PlayMachine;
class RankingPilot;
class MovieRewardInterface_Desktop;
namespace engine {
class CurlHttpClient;
class HeadlessRunner;
class StdFileService;
}  // namespace engine

class AutoplaySession {
public:
    explicit AutoplaySession(const AutoplayOptions& options, const std::string& assetDir = DefaultAssetDir());
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    bool run();
    bool runUntil(const std::function<bool()>& pred, int maxFrames);
    void frame();
    AutoPlayer& player() { return *m_player; }
    RankingPilot* rankingPilot() { return m_rankingPilot.get(); }
    MenuPilot* pilot() { return m_pilot.get(); }
    ChallengeAutoPlayer& challengePlayer() { return *m_challenge; }
    bool isFinished() const;
    std::string resultLine() const;
    std::string proofLine() const;
    engine::HeadlessRunner& runner() { return *m_runner; }
    PlayLayer* playLayer() const;
    Lv99PlayLayer* lv99Layer() const;
    PlayMachine* machine() const;
    const std::string& dataDir() const { return m_dataDir; }

    static std::string DefaultAssetDir();

private:
    void prepareVerifiedGame();
    void waitForAnswers(const std::function<bool()>& done);

    AutoplayOptions m_options;
    std::string m_dataDir;
    std::unique_ptr<engine::CurlHttpClient> m_http;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::unique_ptr<engine::StdFileService> m_files;
    std::unique_ptr<AutoPlayer> m_player;
    std::unique_ptr<RankingPilot> m_rankingPilot;
    std::unique_ptr<MenuPilot> m_pilot;
    std::unique_ptr<ChallengeAutoPlayer> m_challenge;
    int m_arg = 0;  // the start argument: the Lv99 start level (not read by modes 0 to 2)
};
