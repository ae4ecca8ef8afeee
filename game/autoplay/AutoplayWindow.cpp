#include "AutoplayWindow.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AutoPlayer.h"
#include "AutoplayOptions.h"
#include "AutoplayServices.h"
#include "GameScene.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {

constexpr float kLingerSeconds = 2.0f;  // the result panel stays this long before the window closes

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
                    m_linger += dt;
                    if (m_linger >= kLingerSeconds) m_runner.requestQuit();
                },
                "AutoplayLinger");
        };
        sceneRunner.runFirstScene(GameScene::scene(static_cast<GameScene::GameSceneMode>(m_options.mode), &m_arg));
        m_player->attach();
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

    bool finished() const { return m_player && m_player->isFinished(); }

    ~AutoplayApplication() override {
        if (m_player) m_player->detach();
        engine::SceneRunner::shared().scheduler().unschedule("AutoplayLinger");
        engine::SceneRunner::shared().reset();
        AutoplayServices::Unregister();
    }

private:
    AutoplayOptions m_options;
    engine::sdl::Runner& m_runner;
    std::unique_ptr<AutoPlayer> m_player;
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
    // A game played by itself never touches the player's own save files and ranking
    // name: without --data-dir it plays in a fresh folder, removed afterwards.
    std::string freshDir;
    if (!options.dataDir.empty()) {
        runnerOptions.dataDir = options.dataDir;
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "treeline_autoplay_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "autoplay: cannot make a temporary save folder\n");
            return 1;
        }
        freshDir = pattern;
        runnerOptions.dataDir = freshDir + "/";
    }
    runnerOptions.seed = options.seed != 0 ? options.seed : 5489u;
    int status = 0;
    {
        engine::sdl::Runner runner(runnerOptions);
        AutoplayApplication app(options, runner);
        status = runner.run(app);
        if (status == 0 && !app.finished()) status = 1;
    }
    if (!freshDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(freshDir, ignored);
    }
    return status;
}
