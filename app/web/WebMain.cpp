// The game in a browser tab. The page's query string takes the desktop's options
// without their dashes, checked as the desktop checks them (PageOptions; a bad one
// is shown on the page and nothing starts): `?mode=1`, `?start-level=30`, `?name=...`,
// `?ads=0`, `?log-level=debug`, and for the autoplay
// player `?autoplay=1&mode=0&miss-at=3&continue=no` ... (a key without a value is
// a flag, and so is a flag such as autoplay given the value 1). The ranking
// service is the page's own origin unless `ranking-url` says otherwise. The autoplay player plays as fast as the browser
// runs frames, keeps its saves in memory unless `data-dir` names a folder (the
// player's saves are in /data/), and prints its result line to the console.
// `paced=1` lets the autoplay player play at the display's pace instead.
// `frames=N` runs N frames of fixed length as fast as it can and leaves the last
// one on the canvas, like the desktop's --frames for screenshots. The house ads
// come from the page's own origin unless `house-ad-url` names another. The quit
// question's yes stops the game and shows the page's end screen, whose button starts
// the game again from the logo.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AutoplayApp.h"
#include "AutoplayOptions.h"
#include "CommonGlobal.h"
#include "GameApplication.h"
#include "Lv99Checkpoint.h"
#include "Lv99StartLevel.h"
#include "PageOptions.h"
#include "engine/base/Log.h"
#include "engine/web/WebRunner.h"

namespace {

EM_JS(char*, treeline_query_string, (), {
    const q = window.location.search;
    const s = q.charAt(0) === "?" ? q.substring(1) : q;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

EM_JS(char*, treeline_page_origin, (), {
    const s = window.location.origin;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// Text committed as the page's keyboard does it: an input event on the text field
// laid over the canvas, taken by the same handler as typed keys.
EM_JS(void, treeline_type_text, (const char* text), {
    const el = Module.treelineTextInput;
    if (!el) return;
    el.dispatchEvent(new InputEvent("beforeinput", {inputType: "insertText", data: UTF8ToString(text),
                                                     bubbles: true, cancelable: true}));
});

std::string takeString(char* raw) {
    std::string s = raw ? raw : "";
    std::free(raw);
    return s;
}

// A query the game cannot start with: the page says why, in Japanese and English, and nothing starts.
EM_JS(void, treeline_show_problem, (const char* japanese, const char* english), {
    if (Module.treelineShowProblem) Module.treelineShowProblem(UTF8ToString(japanese), UTF8ToString(english));
});

// The quit question's yes: the page's end screen, whose button starts the game again.
EM_JS(void, treeline_show_end, (), {
    if (Module.treelineShowEnd) Module.treelineShowEnd();
});

engine::web::WebRunner* s_runner = nullptr;

}  // namespace

// The end screen's button: the game again from the logo, the saves as they are.
extern "C" EMSCRIPTEN_KEEPALIVE void treeline_restart() {
    if (s_runner == nullptr) return;
    GameApplication::Restart();
    s_runner->resume();
}

namespace {

// The drawing buffer at most this many pixels per CSS pixel unless the page says
// otherwise: at 3 a phone's software-drawn page runs below 40 frames a second,
// at 2 it keeps its 60 with the text still sharp.
constexpr double kMaxPixelRatio = 2.0;

}  // namespace

int main() {
    PageOptions page;
    PageOptions::_tProblem problem;
    if (!PageOptions::Parse(takeString(treeline_query_string()), page, problem)) {
        treeline_show_problem(problem.m_japanese.c_str(), problem.m_english.c_str());
        return 2;
    }
    engine::setLogLevel(page.m_line.m_logLevel);
    const std::string origin = takeString(treeline_page_origin());
    const CommandLine& line = page.m_line;

    engine::web::WebRunnerOptions runnerOptions;
    runnerOptions.maxPixelRatio = page.m_maxPixelRatio > 0.0 ? page.m_maxPixelRatio : kMaxPixelRatio;
    if (page.m_autoplay) {
        std::vector<char*> argv;
        for (const auto& a : page.m_arguments) argv.push_back(const_cast<char*>(a.c_str()));
        AutoplayOptions options;
        std::string error;
        if (!AutoplayOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) {
            std::printf("autoplay: %s\n", error.c_str());
            treeline_show_problem(("自動プレイのオプションに誤りがあります: " + error).c_str(), ("autoplay: " + error).c_str());
            return 2;
        }
        if (options.rankingUrl.empty()) options.rankingUrl = origin;
        for (size_t i = 0; i + 1 < page.m_arguments.size(); ++i) {
            if (page.m_arguments[i] == "--frames") runnerOptions.frames = std::atoi(page.m_arguments[i + 1].c_str());
        }
        runnerOptions.fast = true;
        for (const auto& a : page.m_arguments) {
            if (a == "--paced") runnerOptions.fast = false;
        }
        runnerOptions.seed = options.seed;
        runnerOptions.dataDir = options.dataDir.empty() ? "/tmp/autoplay/" : options.dataDir;
        // Both live for the whole page: the browser runs the loop after main returns.
        auto* runner = new engine::web::WebRunner(runnerOptions);
        auto* app = new AutoplayApp(options, [runner] { runner->requestQuit(); },
                                    [](const std::string& text) { treeline_type_text(text.c_str()); }, 0.5f);
        return runner->run(*app) ? 0 : 1;
    }

    // The Lv99 start level: 0 or a checkpoint these saves have reached (they are read by now).
    int startLevel = 0;
    if (line.m_mode == 3 && !line.m_startLevel.empty()) {
        std::string error;
        if (!Lv99StartLevel::Parse(line.m_startLevel, Lv99Checkpoint::ReadIn(runnerOptions.dataDir, runnerOptions.assetRoot),
                                   startLevel, error)) {
            const std::string allowed =
                Lv99StartLevel::Allowed(Lv99Checkpoint::ReadIn(runnerOptions.dataDir, runnerOptions.assetRoot));
            treeline_show_problem(("start-level には 0 か、到達済みのチェックポイント（" + allowed + "）を指定してください。").c_str(),
                                  error.c_str());
            return 2;
        }
    }
    runnerOptions.frames = line.m_frames;
    runnerOptions.seed = line.m_seed;

    GameApplication::_tSettings settings;
    settings.ads = line.m_ads;
    settings.rankingUrl = line.m_rankingUrl.empty() ? origin : line.m_rankingUrl;
    settings.playerName = line.m_playerName;
    // Without a mode the game starts at the logo, as on the desktop.
    settings.startMode = line.m_mode;
    settings.startLevel = startLevel;
    // The service that serves this page serves the house ads too, unless the page names another.
    CommonGlobal::SetBaseAddresses(line.m_houseAdUrl.empty() ? origin : line.m_houseAdUrl, line.m_makerUrl);
    CommonGlobal::SetPageAddresses(line.m_storeUrl, line.m_privacyUrl);
    auto* runner = new engine::web::WebRunner(runnerOptions);
    s_runner = runner;
    // A page has nowhere to quit to: the game stops and the page shows its end screen.
    settings.quit = [runner] {
        runner->suspend();
        treeline_show_end();
    };
    auto* app = new GameApplication(settings);
    return runner->run(*app) ? 0 : 1;
}
