#pragma once
// MenuLaunch: one launch of the game as on a desktop without a window: the real
// GameApplication start-up (logo first) on the headless runner with the game's
// assets, the save files in a directory that outlives the launch (so that a second
// MenuLaunch on it is the next launch), and the ranking client over HTTP (libcurl)
// to the given service. A new launch reloads the save records and the account
// caches as a new process would. One at a time.
//
//   MenuLaunch(options)          start up; the logo scene runs on the first frame
//   frame()                      one frame (lasting its frame time of real time while an HTTP
//                                request waits, when options.realTime)
//   runUntil(pred, seconds)      frames until pred() holds, at most `seconds` of game time
//   screen<T>()                  the running scene's layer of type T, or null (none during a transition)
//   settled()                    no transition runs and no scene change waits
//   tap(node)                    a tap on the centre of node (two frames)
//   back()                       the back key (one frame)
//   elapsed()                    game time so far, seconds
//   runner() / quitRequested()
//
// Options: dataDir (required), rankingUrl ("" = none: every request fails at once),
// name (the ranking name of a fresh install), realTime (see frame()), registerAs
// (a fresh install without a name meets the registration screen: the name the
// player types there, as a person would; "" = nobody types).
//   registrant()                 the hand on the registration screen

#include <functional>
#include <memory>
#include <string>

#include "RankingPilot.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneRunner.h"

class GameApplication;
namespace engine {
class CurlHttpClient;
class HeadlessRunner;
class StdFileService;
}  // namespace engine

class MenuLaunch {
public:
    struct _tOptions {
        std::string dataDir;
        std::string rankingUrl;
        std::string name;
        bool realTime = true;
        std::string registerAs = "ゲスト";
    };

    explicit MenuLaunch(const _tOptions& options);
    ~MenuLaunch();
    MenuLaunch(const MenuLaunch&) = delete;
    MenuLaunch& operator=(const MenuLaunch&) = delete;

    void frame();
    bool runUntil(const std::function<bool()>& pred, float seconds);
    bool settled() const;
    void tap(const engine::Node* node);
    void back();
    double elapsed() const;
    engine::HeadlessRunner& runner() { return *m_runner; }
    bool quitRequested() const { return m_quit; }
    RankingPilot* registrant() { return m_registrant.get(); }

    template <class T>
    T* screen() const {
        if (!settled()) return nullptr;
        engine::Scene* scene = engine::SceneRunner::shared().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (T* layer = dynamic_cast<T*>(child.get())) return layer;
        return nullptr;
    }

private:
    _tOptions m_options;
    std::unique_ptr<engine::CurlHttpClient> m_http;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::unique_ptr<engine::StdFileService> m_files;
    std::unique_ptr<GameApplication> m_app;
    std::unique_ptr<RankingPilot> m_registrant;
    bool m_quit = false;
};
