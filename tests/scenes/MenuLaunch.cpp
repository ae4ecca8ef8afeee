/*
 * Builds one run of the game around the process-wide singletons, steps it in whole frames, and
 * takes it down again. The constructor makes the runner first, then puts its own file service into
 * the shared services, reloads the records and resets the flags, and only then launches the
 * application. Game time moves only through the runner, so nothing happens between two calls. The
 * destructor clears the scenes first and frees the objects that others point to last.
 */
#include "MenuLaunch.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "AutoplayServices.h"
#include "BaseWebAPI.h"
#include "CommonGlobal.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "GameApplication.h"
#include "GameScene.h"
#include "TitleScene.h"
#include "TrindleNetHelper.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

using namespace engine;

MenuLaunch::MenuLaunch(const _tOptions& options) : m_options(options) {
    // Without a URL there is no client and the runner gets null. The runner borrows this pointer,
    // so m_http is freed after it.
    if (!options.rankingUrl.empty()) m_http = std::make_unique<CurlHttpClient>();
    HeadlessRunner::_tSettings settings;
    settings.resourceRoot = TREELINE_ASSET_DIR;
    settings.http = m_http.get();
    m_runner = std::make_unique<HeadlessRunner>(settings);

    std::string dir = options.dataDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::filesystem::create_directories(dir);
    m_files = std::make_unique<StdFileService>(std::string(TREELINE_ASSET_DIR) + "/", dir);
    services().files = m_files.get();

    // What a new process starts from: the records and the account as saved, the
    // shared flags at their initial values.
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
    // Comes after the file service and the interface are set, so that the records are read from
    // dataDir.
    AutoplayServices::ReloadRecords();
    BaseWebAPI::m_status_str.clear();
    CommonGlobal* global = CommonGlobal::getInstance();
    global->m_info_return_title = 1;
    global->m_interstitial_count = 1;
    global->m_next_match = 0;
    TitleScene::ResetRun();

    GameApplication::_tSettings app;
    app.ads = false;
    // A service that is down: nothing listens on the discard port of loopback.
    app.rankingUrl = options.rankingUrl.empty() ? "http://127.0.0.1:9" : options.rankingUrl;
    app.playerName = options.name;
    // A quit request only sets the flag; frames go on, and the caller reads it through
    // quitRequested().
    app.quit = [this] { m_quit = true; };
    m_app = std::make_unique<GameApplication>(app);
    m_app->onLaunched();
    if (!options.registerAs.empty()) {
        HeadlessRunner* runner = m_runner.get();
        m_registrant = std::make_unique<RankingPilot>(
            options.registerAs, [runner](const std::string& text) { runner->textInput().type(text); });
        m_registrant->attach();
    }
}

MenuLaunch::~MenuLaunch() {
    if (m_registrant) m_registrant->detach();
    SceneRunner::shared().reset();
    if (m_http) m_http->cancelAll();
    TrindleNetHelper::getInstance()->ForgetRequests();  // their answers never come
    m_app.reset();
    // The services hold a plain pointer to m_files, so it is replaced before m_files is freed.
    services().files = &m_runner->files();
    m_runner.reset();
    m_files.reset();
    m_http.reset();
}

void MenuLaunch::frame() {
    m_runner->runFrames(1);
    // Gives a real request about 1/60 s of real time per frame; without a waiting request the
    // frames run at full speed.
    if (m_options.realTime && m_http && m_http->pending() > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
}

bool MenuLaunch::runUntil(const std::function<bool()>& pred, float seconds) {
    // 0.5 s gives 30 frames. pred is asked before each frame and once after the last, so one that
    // already holds costs no frame.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        frame();
    }
    return pred();
}

bool MenuLaunch::settled() const {
    const SceneRunner& runner = SceneRunner::shared();
    return !runner.isInTransition() && !runner.isSceneChangePending();
}

void MenuLaunch::tap(const Node* node) {
    if (!node) return;
    // A node's position is in its parent's space, hence the conversion through the parent.
    const Node* parent = node->getParent();
    m_runner->tap(parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition());
}

void MenuLaunch::back() {
    m_runner->pressKey(KeyCode::Back);
    m_runner->runFrames(1);
}

double MenuLaunch::elapsed() const {
    return m_runner->elapsed();
}
