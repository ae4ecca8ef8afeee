// The game in a browser tab. The page's query string takes the desktop's options
// without their dashes: `?mode=1`, `?name=...`, `?ads=0`, and for the autoplay
// player `?autoplay=1&mode=0&miss-at=3&continue=no` ... (a key without a value is
// a flag, and so is a flag such as autoplay given the value 1). The ranking
// service is the page's own origin unless `ranking-url` says otherwise. The autoplay player plays as fast as the browser
// runs frames, keeps its saves in memory unless `data-dir` names a folder (the
// player's saves are in /data/), and prints its result line to the console.
// `paced=1` lets the autoplay player play at the display's pace instead.
// `frames=N` runs N frames of fixed length as fast as it can and leaves the last
// one on the canvas, like the desktop's --frames for screenshots.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AutoplayApp.h"
#include "AutoplayOptions.h"
#include "CommonGlobal.h"
#include "GameApplication.h"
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

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Options that take no value: "autoplay=1" is the same as "autoplay".
bool isFlag(const std::string& key) {
    static const char* const kFlags[] = {"autoplay", "offline", "paced", "no-ads", "headless", "browse-ranking"};
    for (const char* f : kFlags) {
        if (key == f) return true;
    }
    return false;
}

// "autoplay=1&mode=1&c" -> {"treeline", "--autoplay", "--mode", "1", "--c"}
std::vector<std::string> argumentsFromQuery(const std::string& query) {
    std::vector<std::string> args{"treeline"};
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string key = unescape(pair.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : unescape(pair.substr(eq + 1));
        if (key.empty()) continue;
        args.push_back("--" + key);
        if (eq != std::string::npos && !(isFlag(key) && (value == "1" || value.empty()))) args.push_back(value);
    }
    return args;
}

bool has(const std::vector<std::string>& args, const char* flag) {
    for (const auto& a : args) {
        if (a == flag) return true;
    }
    return false;
}

std::string valueOf(const std::vector<std::string>& args, const char* flag) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == flag && args[i + 1].rfind("--", 0) != 0) return args[i + 1];
    }
    return "";
}

}  // namespace

int main() {
    const std::vector<std::string> args = argumentsFromQuery(takeString(treeline_query_string()));
    const std::string origin = takeString(treeline_page_origin());

    engine::web::WebRunnerOptions runnerOptions;
    runnerOptions.frames = std::atoi(valueOf(args, "--frames").c_str());
    runnerOptions.seed = static_cast<uint32_t>(std::strtoul(valueOf(args, "--seed").c_str(), nullptr, 10));
    if (has(args, "--autoplay")) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        AutoplayOptions options;
        std::string error;
        if (!AutoplayOptions::Parse(static_cast<int>(argv.size()), argv.data(), options, error)) {
            std::printf("autoplay: %s\n", error.c_str());
            return 2;
        }
        if (options.rankingUrl.empty()) options.rankingUrl = origin;
        runnerOptions.fast = !has(args, "--paced");
        runnerOptions.seed = options.seed;
        runnerOptions.dataDir = options.dataDir.empty() ? "/tmp/autoplay/" : options.dataDir;
        // Both live for the whole page: the browser runs the loop after main returns.
        auto* runner = new engine::web::WebRunner(runnerOptions);
        auto* app = new AutoplayApp(options, [runner] { runner->requestQuit(); },
                                    [](const std::string& text) { treeline_type_text(text.c_str()); }, 0.5f);
        return runner->run(*app) ? 0 : 1;
    }

    GameApplication::_tSettings settings;
    settings.ads = valueOf(args, "--ads") != "0" && !has(args, "--no-ads");
    const std::string url = valueOf(args, "--ranking-url");
    settings.rankingUrl = url.empty() ? origin : url;
    settings.playerName = valueOf(args, "--name");
    // Without a mode the game starts at the logo, as on the desktop.
    const std::string mode = valueOf(args, "--mode");
    settings.startMode = mode.empty() ? -1 : std::atoi(mode.c_str());
    CommonGlobal::SetBaseAddresses(valueOf(args, "--house-ad-url"), valueOf(args, "--maker-url"));
    auto* runner = new engine::web::WebRunner(runnerOptions);
    settings.quit = [runner] { runner->requestQuit(); };
    auto* app = new GameApplication(settings);
    return runner->run(*app) ? 0 : 1;
}
