/*
 * Turns a web page's query string into the game's options. Arguments rewrites the query as a
 * desktop-style argument list; Parse then takes out what belongs to the page, refuses desktop-only
 * options and hands the rest to CommandLine::Parse. With autoplay present, the rest is instead
 * kept as m_arguments for the player, which checks it itself. Failures come back as a Japanese and
 * an English sentence, and out is written only on success.
 */
#include "PageOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works byte by byte: "a+b%41" becomes "a bA", and the escaped bytes of a UTF-8 character come out
// in order as that character. A % without two hex digits after it, as in "5%" or "%zz", is kept as
// it stands.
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
    // Only "1" or an empty value is dropped for these keys; "offline=0" still passes its 0 on as a
    // separate argument.
    static const char* const kFlags[] = {"autoplay", "offline", "paced", "no-ads", "headless", "browse-ranking"};
    for (const char* f : kFlags) {
        if (key == f) return true;
    }
    return false;
}

// The desktop options a page has no use for.
bool isDesktopOnly(const std::string& option) {
    static const char* const kDesktop[] = {"--headless", "--window", "--fullscreen", "--no-vsync", "--data-dir",
                                           "--assets", "--screenshot", "--help", "-h"};
    for (const char* d : kDesktop) {
        if (option == d) return true;
    }
    return false;
}

// The Japanese sentence for the option a desktop message is about.
std::string japaneseFor(const std::string& option, const std::string& value) {
    // Keys are compared without their dashes. The fixed sentences come first, so the two general
    // ones at the end serve the text options, such as an empty name.
    if (option == "mode")
        return "mode には 0（ノーマル）、1（ハード）、2（デンジャー）、3（Lv99）、13（チャレンジ）のどれかを指定してください。";
    if (option == "seed") return "seed には 1 から 4294967295 までの数を指定してください。";
    if (option == "frames") return "frames には 1 以上の数を指定してください。";
    if (option == "start-level")
        return "start-level は mode=3（Lv99）と一緒に、0 か、到達済みのチェックポイント（10 きざみ）を指定してください。";
    if (option == "log-level") return "log-level には error、warning、info、debug のどれかを指定してください。";
    if (option == "ads") return "ads には 0（広告なし）か 1 を指定してください。";
    if (option == "max-pixel-ratio") return "max-pixel-ratio には 1 から 4 までの数を指定してください。";
    if (value.empty()) return option + " には値が必要です。";
    return option + " の値「" + value + "」は使えません。";
}

// Returns false so that a caller can fill in the problem and leave in one statement.
bool fail(PageOptions::_tProblem& problem, const std::string& option, const std::string& value,
          const std::string& english) {
    problem.m_japanese = japaneseFor(option, value);
    problem.m_english = english;
    return false;
}

// Gives the value after the first match; "" means either no such option or one followed by another
// option.
std::string valueAfter(const std::vector<std::string>& args, const std::string& option) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == option && args[i + 1].rfind("--", 0) != 0) return args[i + 1];
    }
    return "";
}

}  // namespace

// "mode=3&autoplay=1&name=a%26b" becomes treeline, --mode, 3, --autoplay, --name, a&b. Pairs are
// split before unescaping, so an escaped & or = stays inside its value.
std::vector<std::string> PageOptions::Arguments(const std::string& query) {
    std::vector<std::string> args{"treeline"};
    size_t start = 0;
    // For the last pair end is query.size(), so start moves one past it and the loop stops. An
    // empty query runs once, finds an empty pair and leaves just the program name.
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

bool PageOptions::Parse(const std::string& query, PageOptions& out, _tProblem& problem) {
    PageOptions page;
    const std::vector<std::string> all = Arguments(query);
    // What the page itself takes: log-level and max-pixel-ratio (for both the game and
    // the autoplay player), ads (the game); the rest is the desktop's.
    std::vector<std::string> rest{all.front()};
    // A pass of its own, because autoplay changes how ads and the desktop-only options are treated
    // even when it comes after them, as in "ads=0&autoplay".
    for (const std::string& a : all) {
        if (a == "--autoplay") page.m_autoplay = true;
    }
    for (size_t i = 1; i < all.size(); ++i) {
        const std::string& a = all[i];
        const bool hasValue = i + 1 < all.size() && all[i + 1].rfind("--", 0) != 0;
        const std::string value = hasValue ? all[i + 1] : "";
        if (a == "--max-pixel-ratio") {
            char* end = nullptr;
            errno = 0;
            const double r = std::strtod(value.c_str(), &end);
            // strtod also reads "nan"; the negated range test refuses it, whereas r < 1.0 || r >
            // 4.0 would let it through.
            if (value.empty() || *end != '\0' || errno != 0 || !(r >= 1.0 && r <= 4.0))
                return fail(problem, "max-pixel-ratio", value, "max-pixel-ratio wants a number from 1 to 4");
            page.m_maxPixelRatio = r;
            if (hasValue) ++i;
            continue;
        }
        if (a == "--ads" && !page.m_autoplay) {
            if (value != "0" && value != "1") return fail(problem, "ads", value, "ads wants 0 (no ads) or 1");
            if (value == "0") rest.push_back("--no-ads");
            // No hasValue test is needed: value was 0 or 1, so there is an argument to skip.
            ++i;
            continue;
        }
        if (!page.m_autoplay && isDesktopOnly(a)) {
            problem.m_japanese = "「" + a.substr(2) + "」はこのページでは使えません。使えるもの: " + kKeys;
            problem.m_english = a.substr(2) + " is not an option of the page; it takes " + std::string(kKeys);
            return false;
        }
        rest.push_back(a);
        if (hasValue) rest.push_back(all[++i]);
    }
    if (page.m_autoplay) {
        // The autoplay player has options of its own and checks them; only the log level is read here.
        const std::string level = valueAfter(rest, "--log-level");
        if (!level.empty() && !engine::parseLogLevel(level, page.m_line.m_logLevel))
            return fail(problem, "log-level", level, std::string("log-level wants one of ") + engine::kLogLevelNames);
        for (const std::string& a : rest) page.m_arguments.push_back(a);
        // "--log-level LEVEL" is the page's, not the player's.
        for (size_t i = 0; i < page.m_arguments.size(); ++i) {
            if (page.m_arguments[i] != "--log-level") continue;
            const bool withValue = i + 1 < page.m_arguments.size() && page.m_arguments[i + 1].rfind("--", 0) != 0;
            page.m_arguments.erase(page.m_arguments.begin() + static_cast<long>(i),
                                   page.m_arguments.begin() + static_cast<long>(i + (withValue ? 2 : 1)));
            // The erase moves the next argument into place i, so the index steps back to look at
            // it. Place 0 holds the program name, so i is at least 1 here and cannot wrap.
            --i;
        }
        out = page;
        return true;
    }
    std::vector<const char*> argv;
    // These pointers reach into the strings of rest, which must not change until
    // CommandLine::Parse has returned.
    for (const std::string& a : rest) argv.push_back(a.c_str());
    std::string error;
    if (!CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), nullptr, page.m_line, error)) {
        // The desktop's message names the option first ("--mode wants ..."), or "unknown option --x".
        std::string english = error;
        // Page keys have no dashes: "--start-level goes with --mode 3 (Lv99)" becomes "start-level
        // goes with mode 3 (Lv99)".
        for (size_t at = english.find("--"); at != std::string::npos; at = english.find("--", at)) english.erase(at, 2);
        if (error.rfind("unknown option ", 0) == 0) {
            // 15 is the length of "unknown option " with its final space.
            const std::string key = english.substr(15);
            problem.m_japanese = "「" + key + "」というオプションはありません。使えるもの: " + kKeys;
            problem.m_english = key + " is not an option of the page; it takes " + std::string(kKeys);
            return false;
        }
        // Relies on each of the other CommandLine messages beginning with the option's name;
        // rewording one there would pick the wrong Japanese sentence here. For "seed=0" this gives
        // the option seed and the value 0.
        const std::string option = english.substr(0, english.find(' '));
        return fail(problem, option, valueAfter(rest, "--" + option), english);
    }
    out = page;
    return true;
}
