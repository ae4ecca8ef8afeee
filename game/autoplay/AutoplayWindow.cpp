#include "AutoplayWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "AutoPlayer.h"
#include "AutoplayOptions.h"
#include "AutoplayServices.h"
#include "CommonGlobal.h"
#include "GameScene.h"
#include "LogoScene.h"
#include "MenuPilot.h"
#include "RankingPilot.h"
#include "TitleScene.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {

constexpr float kLingerSeconds = 2.0f;  // the result panel stays this long before the window closes

// Text as a keyboard or an IME commits it: SDL text-input events (each holds less
// than 32 bytes, cut between characters), taken by the frame loop like typed keys.
void TypeThroughSdl(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + sizeof(SDL_TextInputEvent::text) - 1);
        while (end > at && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        if (end == at) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.timestamp = SDL_GetTicks();
        std::memcpy(e.text.text, text.data() + at, end - at);
        SDL_PushEvent(&e);
        at = end;
    }
}

class AutoplayApplication : public engine::AppLifecycle {
public:
    AutoplayApplication(const AutoplayOptions& options, engine::sdl::Runner& runner)
        : m_options(options), m_runner(runner) {}

    bool onLaunched() override {
        engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
        sceneRunner.view().setDesignResolutionSize(320.0f, 568.0f, engine::View::ResolutionPolicy::ShowAll);
        sceneRunner.setContentScaleFactor(2.0f);
        sceneRunner.setFrameInterval(1.0 / 60.0);
        HousePromotion* video = AutoplayServices::Register(m_options);
        m_player = std::make_unique<AutoPlayer>(m_options);
        m_player->setRewardedVideo(video);
        m_player->onFinished = [this] {
            std::printf("%s\n", m_player->resultLine().c_str());
            std::fflush(stdout);
            engine::SceneRunner::shared().scheduler().schedule(
                [this](float dt) {
                    if (m_rankingPilot && !m_rankingPilot->done()) return;
                    m_linger += dt;
                    if (m_linger >= kLingerSeconds) m_runner.requestQuit();
                },
                "AutoplayLinger");
        };
        if (m_options.direct) {
            sceneRunner.runFirstScene(
                GameScene::scene(static_cast<GameScene::GameSceneMode>(m_options.mode), &m_arg));
        } else {
            CommonGlobal::getInstance();
            GameScene::SetLeaveScenes(&TitleScene::scene, GameScene::SceneFactory());
            m_pilot = std::make_unique<MenuPilot>(m_options.mode);
            m_rankingPilot = std::make_unique<RankingPilot>(m_options.registrationName(), &TypeThroughSdl);
            m_rankingPilot->setBrowsing(m_options.browseRanking, [this] { return m_player && m_player->isFinished(); });
            m_rankingPilot->onLine = [](const std::string& line) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            };
            sceneRunner.runFirstScene(LogoScene::scene());
            m_pilot->attach();
            m_rankingPilot->attach();
        }
        m_player->attach();
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

    bool finished() const { return m_player && m_player->isFinished(); }

    ~AutoplayApplication() override {
        if (m_player) m_player->detach();
        if (m_pilot) m_pilot->detach();
        if (m_rankingPilot) m_rankingPilot->detach();
        engine::SceneRunner::shared().scheduler().unschedule("AutoplayLinger");
        engine::SceneRunner::shared().reset();
        AutoplayServices::Unregister();
    }

private:
    AutoplayOptions m_options;
    engine::sdl::Runner& m_runner;
    std::unique_ptr<AutoPlayer> m_player;
    std::unique_ptr<MenuPilot> m_pilot;
    std::unique_ptr<RankingPilot> m_rankingPilot;
    float m_linger = 0.0f;
    int m_arg = 0;
};

}  // namespace

int AutoplayWindow::Run(const AutoplayOptions& options, int argc, char** argv) {
    engine::sdl::RunnerOptions runnerOptions;
    runnerOptions.assetRoot = TREELINE_AUTOPLAY_ASSET_DIR;
    std::string error;
    if (!engine::sdl::RunnerOptions::parse(argc, argv, runnerOptions, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }
    if (!options.dataDir.empty()) runnerOptions.dataDir = options.dataDir;
    engine::sdl::Runner runner(runnerOptions);
    AutoplayApplication app(options, runner);
    int status = runner.run(app);
    if (status != 0) return status;
    return app.finished() ? 0 : 1;
}
